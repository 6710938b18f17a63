#pragma once
// Plays a level without a person, through the touch screen only: after each frame it looks at what a
// player sees (AutoplaySight: the controls, the HUD, where the visible things stand and their labels)
// and moves one scripted finger. It never calls gameplay code. Its choices depend only on what it
// sees and its seed, so a run of one seed plays the same every time.
//
// The full player taps START, holds the finger through the opening walk, then walks with the floating
// joystick: it mines, picks up the ore, hands it to the nearest factory with room, takes spools, repairs
// broken fences while no enemy comes through them, pays for factory levels, the turret and capacity,
// and mans the turret once the last wave is out, aiming at the enemies it sees. The swing is the
// player's own and hits what stands in front, so it fights by turning to face an enemy that has come
// up beside or behind it. It keeps off what it has not come for: the gun, and the pads of a player who
// does not buy. At the end of a level it taps NEXT after a win and RETRY after a loss, and plays the
// level that loads from its start screen. The other profiles (AutoplayProfile.h) are the same player
// held back in one way: the idle player taps START only, the standing one holds the finger through the
// opening walk and lets go for good, and the others leave out one skill each.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "app/autoplay/AutoplayProfile.h"
#include "app/autoplay/AutoplaySight.h"

class AutoplayPlayer {
public:
    AutoplayPlayer(AutoplayMode mode, uint32_t seed);

    // Called after every frame.
    void AfterFrame();
    // One line: the time, the HUD (wave, health, money), the stack, the broken fences, and what the
    // player has done so far.
    std::string StatusLine() const;
    // How close the level came to being lost: "lowest health %41, most broken 9 of 28".
    std::string HowClose() const;

    int repairs() const { return _repairs; }
    int factoryUpgrades() const { return _factoryUpgrades; }
    int turretUses() const { return _turretUses; }
    int lowestHealth() const { return _lowestHealth; }
    int mostBroken() const { return _mostBroken; }

private:
    enum class Phase : int32_t { Start, OpeningWalk, Free };
    enum class Goal : int32_t { None, Mine, Pick, Deliver, Collect, Repair, PayFactory, PayTurret, PayCapacity, Man };

    void Play();
    void PressResultControl();
    void StartOver();
    void OpeningWalk();
    void Aim();
    std::optional<glm::vec3> EnemyAtTheSide() const;
    bool QuietAround(glm::vec3 place) const;
    void Choose();
    const FactorySight* FactoryToFeed() const;
    const FactorySight* NextLevelToBuy() const;
    void Pursue();
    bool WalkTo(glm::vec3 target, float within);
    glm::vec2 AroundObstacles(glm::vec2 ahead, glm::vec3 target) const;
    void Steer(glm::vec2 direction);
    // The squares the player keeps off (middle and half-width), whether a point touches one of them,
    // and the way to steer that does not.
    std::vector<std::pair<glm::vec3, float>> OffLimitSquares() const;
    static bool OffLimitsAt(glm::vec2 at, const std::vector<std::pair<glm::vec3, float>>& squares);
    glm::vec2 OffLimits(glm::vec2 direction) const;
    static bool WalkGoesOffLimits(const std::pair<glm::vec3, glm::vec3>& walk,
                                  const std::vector<std::pair<glm::vec3, float>>& squares);
    void Lift();
    int Carried() const;
    void Note(const AutoplaySight& before);

    // Whether this player's profile lets it do that.
    bool Repairs() const { return _mode != AutoplayMode::NoRepair; }
    bool Mines() const { return _mode != AutoplayMode::NoMine; }
    bool Buys() const { return _mode != AutoplayMode::NoBuy; }
    bool UsesTurret() const { return _mode != AutoplayMode::NoTurret && Buys(); }

    AutoplayMode _mode;
    std::mt19937 _random;
    Phase _phase = Phase::Start;
    AutoplaySight _sight;
    std::string _lastWave, _lastHealth, _lastMoney;
    int64_t _frame = 0;
    bool _tapping = false;

    // the opening walk
    int64_t _heldFrames = 0;
    int64_t _stillFrames = 0;
    glm::vec3 _lastPosition{0.0f};

    // free play
    Goal _goal = Goal::None;
    glm::vec3 _target{0.0f};
    int64_t _goalFrames = 0;
    int64_t _standFrames = 0;
    std::optional<int> _priceWhenPaying;
    int _carriedAtGoal = 0;
    bool _stackFull = false;
    bool _backingOff = false;
    // Not getting anywhere: a sidestep for a moment.
    int64_t _stuckFrames = 0;
    int64_t _sidestepFrames = 0;
    glm::vec2 _sidestep{0.0f};
    glm::vec3 _progressFrom{0.0f};
    // A steered character that does not move.
    glm::vec3 _steeredFrom{0.0f};
    int64_t _heldStillFrames = 0;
    // in the turret
    bool _wasAiming = false;
    int64_t _aimFrames = 0;

    // what it has done
    int _repairs = 0;
    int _factoryUpgrades = 0;
    int _capacityUpgrades = 0;
    int _turretsBought = 0;
    int _turretUses = 0;
    // how close it came
    int _lowestHealth = 100;
    int _mostBroken = 0;
};
