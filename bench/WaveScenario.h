#pragma once
// The "wave" workload: a fixed scenario on the platform's own components, so that its cost can be set
// beside the same scenario in other engines (bench/WaveMain.cpp times it; tests/bench checks it).
//
//   WaveArena.h    the layout: ground, obstacles, fence ring; random ground points
//   WavePlayer.h   the player running its circle on a kinematic capsule
//   WaveEnemy.h    an enemy: capsule body, nav agent, trigger sphere on the layer "Enemy", which does not
//                  meet itself; wanders, chases the player
//   WaveItem.h     a loose item: a dropped rigid sphere whose model spins
//   WaveFence.h    a fence piece: a trigger volume counting the bodies that enter it
//
// The arena: a 60 x 60 ground box (wider only when asked, for measuring), eight obstacles 3 tall, a mesh
// baked from them at the start, and a fence of 12 trigger boxes on a ring of radius 20. The actors: the
// player, N enemies at random ground points, M items dropped from 2 to 6 units with a push of up to 0.5
// each way. Everything random comes from fw::Random, seeded at load, so a seed replays the same wave.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "WaveArena.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"

namespace fw::bench {

struct WaveConfig {
    int32_t enemies = 100;
    int32_t items = 100;
    uint32_t seed = 1;
    // The workload's ground is fixed; a wider one spreads the same crowd thinner, to tell what the
    // enemy count costs from what their density costs.
    float groundSize = WaveGroundSize;
};

struct WaveCounts {
    int32_t fenceEntries = 0;  // bodies entering fence pieces
    int32_t enemyEntries = 0;  // bodies entering enemies' trigger spheres
    int32_t chases = 0;        // chases begun, over all enemies
    int32_t chasing = 0;       // enemies chasing the player now
};

// The pieces of the wave, for scenes made of some of them (the step benchmark).
namespace WaveParts {

inline constexpr float EnemyRadius = 0.4f;
inline constexpr float EnemyHeight = 1.8f;
inline constexpr float EnemySightRadius = 1.0f;  // of the trigger sphere
inline constexpr float ItemRadius = 0.25f;
// The enemies' layer, which does not meet itself: enemies ignore each other's colliders.
inline constexpr int32_t EnemyLayer = 8;

// Names the enemies' layer and keeps it from meeting itself.
void EnemyLayerSettings();
// The ground, the obstacles and the surface that bakes the mesh from them when the scene starts.
void Arena(Scene& scene, float groundSize = WaveGroundSize);
// The 12 fence pieces, each along the ring.
void Fence(Scene& scene);
GameObject& TriggerVolume(Scene& scene, const glm::vec3& position, const glm::quat& rotation,
                          const glm::vec3& halfSize);
Transform& Player(Scene& scene);
// `index` spreads the enemies' looks over the frames; without `withTrigger` it has no sphere.
GameObject& Enemy(Scene& scene, const glm::vec3& position, int32_t index, Transform& player, bool withTrigger = true);
GameObject& Item(Scene& scene, const glm::vec3& position, const glm::vec3& impulse);
// `count` enemies at random ground points, drawing from fw::Random, each wandering that ground.
void Enemies(Scene& scene, int32_t count, Transform& player, bool withTrigger = true,
             float groundSize = WaveGroundSize);
// `count` items above random ground points, each with its drop height and push drawn in turn.
void Items(Scene& scene, int32_t count, float groundSize = WaveGroundSize);

}  // namespace WaveParts

class WaveScenario {
public:
    static constexpr const char* SceneName = "wave";

    // Seeds fw::Random and makes the wave the active scene, replacing any other. False when the scene
    // could not be built.
    static bool Load(const WaveConfig& config);
    // What the active scene's fence pieces and enemies have counted so far.
    static WaveCounts Counts();
};

}  // namespace fw::bench
