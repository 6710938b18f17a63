/*
 * Builds the wave scene from the platform's components and, after it has run, adds up what its
 * fence pieces and enemies counted. Loading seeds the random stream and registers a builder that
 * fills the scene step by step. The player is made before the enemies, since each enemy is handed
 * the player's transform. Enemies and then items draw from the same stream, so another enemy count
 * also changes where the items of the same seed fall.
 */
#include "WaveScenario.h"

#include <cmath>
#include <string>

#include "WaveArena.h"
#include "WaveEnemy.h"
#include "WaveFence.h"
#include "WaveItem.h"
#include "WavePlayer.h"
#include "platform/math/Math.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/object/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/time/Random.h"

namespace fw::bench {
namespace WaveParts {
namespace {

GameObject& Object(Scene& scene, std::string name, const glm::vec3& position) {
    GameObject& go = scene.CreateObject(std::move(name));
    go.transform().localPosition = position;
    return go;
}

BoxCollider& Box(GameObject& go, const glm::vec3& size) {
    auto& box = go.AddComponent<BoxCollider>();
    box.size = size;
    return box;
}

}  // namespace

// Enemy sets just the layer number, so a scene put together from single parts must call this too
// for its enemies to ignore each other.
void EnemyLayerSettings() {
    Layers::SetName(EnemyLayer, "Enemy");
    Layers::IgnoreCollision(EnemyLayer, EnemyLayer);
}

void Arena(Scene& scene, float groundSize) {
    // Sunk by half its thickness, so the top face lies at y = 0, the level the other heights are
    // measured from.
    GameObject& ground = Object(scene, "Ground", {0.0f, -WaveGroundThickness * 0.5f, 0.0f});
    Box(ground, {groundSize, WaveGroundThickness, groundSize});
    // The bake waits for the scene to start, so the obstacles added after this still count in it.
    ground.AddComponent<NavMeshSurface>();
    int32_t n = 0;
    for (const WaveObstacle& o : WaveObstacles) {
        // The layout is flat: its y is the world's z. Half the height as y stands the box on the
        // ground.
        const glm::vec3 center{o.center.x, WaveObstacleHeight * 0.5f, o.center.y};
        GameObject& go = Object(scene, "Obstacle " + std::to_string(n++), center);
        Box(go, {o.halfSize.x * 2.0f, WaveObstacleHeight, o.halfSize.y * 2.0f});
    }
}

GameObject& TriggerVolume(Scene& scene, const glm::vec3& position, const glm::quat& rotation,
                          const glm::vec3& halfSize) {
    GameObject& go = Object(scene, "Fence", position);
    go.transform().localRotation = rotation;
    Box(go, halfSize * 2.0f).isTrigger = true;
    go.AddComponent<WaveFence>();
    return go;
}

void Fence(Scene& scene) {
    for (int32_t i = 0; i < WaveFencePieces; ++i) {
        // With 12 pieces the step is 30 degrees. Piece 3 is at a quarter turn: x = 0, z = the
        // ring's radius, and its tangent points along -x.
        const float angle = float(i) * 2.0f * Pi / float(WaveFencePieces);
        const glm::vec3 position{WaveFenceRadius * std::cos(angle), WaveFenceHeight, WaveFenceRadius * std::sin(angle)};
        const glm::vec3 along{-std::sin(angle), 0.0f, std::cos(angle)};
        TriggerVolume(scene, position, LookRotation(along), WaveFenceHalfSize).name = "Fence " + std::to_string(i);
    }
}

Transform& Player(Scene& scene) {
    // No position is given, because WavePlayer puts itself on its circle in Awake.
    GameObject& go = scene.CreateObject("Player");
    go.AddComponent<WavePlayer>();
    go.AddComponent<Rigidbody>().isKinematic = true;
    auto& capsule = go.AddComponent<CapsuleCollider>();
    capsule.radius = 0.4f;
    // Twice WavePlayer's default height of 0.9, so the capsule's lower end is at ground level;
    // change the two together.
    capsule.height = 1.8f;
    return go.transform();
}

GameObject& Enemy(Scene& scene, const glm::vec3& position, int32_t index, Transform& player, bool withTrigger) {
    // The origin is at the feet, where the agent stands on the mesh.
    GameObject& go = Object(scene, "Enemy " + std::to_string(index), position);
    go.layer = EnemyLayer;
    go.AddComponent<Rigidbody>().isKinematic = true;
    auto& capsule = go.AddComponent<CapsuleCollider>();
    capsule.radius = EnemyRadius;
    capsule.height = EnemyHeight;
    capsule.center = {0.0f, EnemyHeight * 0.5f, 0.0f};
    if (withTrigger) {
        auto& sight = go.AddComponent<SphereCollider>();
        sight.isTrigger = true;
        sight.radius = EnemySightRadius;
        // Just clear of the floor, so that the sphere is not forever inside the ground.
        sight.center = {0.0f, EnemySightRadius + 0.1f, 0.0f};
    }
    auto& agent = go.AddComponent<NavMeshAgent>();
    agent.radius = EnemyRadius;
    agent.height = EnemyHeight;
    // A crowd of hundreds steers cheaply, as a game's enemies do.
    agent.obstacleAvoidanceType = ObstacleAvoidanceType::LowQualityObstacleAvoidance;
    auto& enemy = go.AddComponent<WaveEnemy>();
    // Indices 0 to 5 take slots 0 to 5 and index 6 starts again at 0, so 100 enemies put 16 or 17
    // in each slot.
    enemy.checkSlot = index % WaveEnemy::CheckSlots;
    enemy.player = player;
    return go;
}

GameObject& Item(Scene& scene, const glm::vec3& position, const glm::vec3& impulse) {
    GameObject& go = Object(scene, "Item", position);
    go.AddComponent<Rigidbody>();
    go.AddComponent<SphereCollider>().radius = ItemRadius;
    // The spin turns this child, leaving the rotation of the body and its collider to the physics.
    GameObject& model = go.CreateChild("Model");
    auto& item = go.AddComponent<WaveItem>();
    // Just stored here; WaveItem applies it to the body in Start.
    item.impulse = impulse;
    item.model = model.transform();
    return go;
}

void Enemies(Scene& scene, int32_t count, Transform& player, bool withTrigger, float groundSize) {
    for (int32_t i = 0; i < count; ++i) {
        GameObject& enemy = Enemy(scene, RandomGroundPoint(groundSize), i, player, withTrigger);
        // Enemy takes no ground width, so one made directly keeps the default and wanders the
        // standard ground.
        enemy.GetComponent<WaveEnemy>()->groundSize = groundSize;
    }
}

void Items(Scene& scene, int32_t count, float groundSize) {
    for (int32_t i = 0; i < count; ++i) {
        glm::vec3 position = RandomGroundPoint(groundSize);
        position.y = Random::Range(2.0f, 6.0f);
        // The order of draws is part of the scenario: point, height, x push, z push. Swapping them
        // gives a different wave for the same seed.
        const float pushX = Random::Range(-0.5f, 0.5f);
        const float pushZ = Random::Range(-0.5f, 0.5f);
        Item(scene, position, {pushX, 0.0f, pushZ});
    }
}

}  // namespace WaveParts

bool WaveScenario::Load(const WaveConfig& config) {
    // Seeded here and not in the builder, so replaying a wave takes another call to Load.
    Random::InitState(config.seed);
    // The config is captured by value, so the registered builder does not depend on the caller's
    // object staying alive.
    SceneManager::RegisterBuilder(SceneName, [config](Scene& scene) {
        WaveParts::EnemyLayerSettings();
        WaveParts::Arena(scene, config.groundSize);
        WaveParts::Fence(scene);
        Transform& player = WaveParts::Player(scene);
        WaveParts::Enemies(scene, config.enemies, player, true, config.groundSize);
        WaveParts::Items(scene, config.items, config.groundSize);
    });
    return SceneManager::LoadSceneNow(SceneName);
}

WaveCounts WaveScenario::Counts() {
    WaveCounts counts;
    const Scene* scene = SceneManager::ActiveScene();
    // With no active scene all counts are zero, which looks the same as a wave where nothing
    // happened.
    if (!scene) return counts;
    for (const WaveFence* fence : scene->FindObjectsOfType<WaveFence>()) counts.fenceEntries += fence->entries();
    for (const WaveEnemy* enemy : scene->FindObjectsOfType<WaveEnemy>()) {
        counts.enemyEntries += enemy->entries();
        counts.chases += enemy->chaseCount();
        counts.chasing += enemy->isChasing() ? 1 : 0;
    }
    return counts;
}

}  // namespace fw::bench
