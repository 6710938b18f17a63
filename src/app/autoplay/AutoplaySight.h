#pragma once
// What the autoplay player sees after a frame, read the way a person reads the screen: where the
// visible things stand (the player, deposits, loose items, the factories' volumes and pads, broken
// fence segments with their badges, enemies, the turret), the labels on them and the HUD. Loose items
// and enemies are seen only while they show on the screen; the base's fixed parts, which a player
// knows by heart, always. Objects are recognised by what they are; nothing is asked of their gameplay
// state, and reading changes nothing.

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace fw {
class Scene;
}

// A pad that takes money: where to stand, and the price on its label (none when it reads "MAX", or
// cannot be read for a moment).
struct PadSight {
    glm::vec3 position{0.0f};
    std::optional<int> price;
    bool max = false;  // its label reads "MAX": nothing more to buy there
};

struct FactorySight {
    glm::vec3 input{0.0f};   // where ore is handed in
    glm::vec3 output{0.0f};  // where the spools come out
    int spoolsWaiting = 0;   // spools lying in the output
    bool inputHasRoom = true;  // its input's counter reads fewer than it holds
    int level = 0;             // the level on its pad's label
    PadSight pad;
};

// An item lying loose on the ground: ore, or a spool (its look tells them apart).
struct LooseItem {
    glm::vec3 position{0.0f};
    bool spool = false;
};

struct AutoplaySight {
    // the screens
    std::optional<glm::vec2> startControl;  // on the screen, in pixels, when the start screen shows
    std::optional<glm::vec2> nextControl;   // the win panel's, likewise
    std::optional<glm::vec2> retryControl;  // the lose panel's
    bool playing = false;                   // the in-game HUD shows
    bool ended = false;                     // the win or lose panel shows
    bool aiming = false;                    // the turret's crosshair shows
    // the HUD
    std::string wave;
    std::string health;
    std::string money;
    int moneyAmount = 0;
    // the level
    glm::vec3 player{0.0f};
    glm::vec3 playerFacing{0.0f, 0.0f, 1.0f};  // the way the character looks, on the ground
    int oreCarried = 0;
    int spoolsCarried = 0;
    std::vector<glm::vec3> deposits;  // those that stand full size
    std::vector<LooseItem> looseItems;  // those on the screen
    std::vector<FactorySight> factories;
    std::optional<PadSight> capacityPad;
    std::vector<glm::vec3> brokenFences;
    // Where the repair walk of each broken segment goes (along its wire), in the same order.
    std::vector<std::pair<glm::vec3, glm::vec3>> repairWalks;
    int fences = 0;  // segments, whole or broken
    // The corners of the fence, as its segments stand, on the ground.
    glm::vec2 fenceMin{0.0f}, fenceMax{0.0f};
    // The enemies inside the camera's view, where they stand and where they show on the screen.
    std::vector<glm::vec3> enemies;
    std::vector<glm::vec2> enemiesOnScreen;
    std::optional<PadSight> turretPad;  // while the turret is not bought
    std::optional<glm::vec3> turretPadPlace;  // where its pad lies, whether it can be read or not
    std::optional<glm::vec3> turret;    // once it stands ready to be manned
    std::optional<glm::vec3> gun;       // where the gun stands, ready or not
    // What stands in the way of a walk: the middle and the reach of the factories' machines, the gun and
    // the pads, which a walk to somewhere else must not step on.
    std::vector<std::pair<glm::vec3, float>> obstacles;
    // The factories' and the capacity's pads (the turret's is turretPad).
    std::vector<glm::vec3> upgradePads;

    // How many waves are still to come, by the wave label ("WAVE  4/6": 2); none when it cannot be read.
    std::optional<int> WavesLeft() const;
    // The number on the health label, when it shows.
    std::optional<int> HealthPercent() const;
    // The middle of the base, and whether a point lies inside the fence by at least `margin`.
    glm::vec3 BaseMiddle() const;
    bool InsideFence(glm::vec3 at, float margin) const;

    static AutoplaySight Of(const fw::Scene& scene);
};
