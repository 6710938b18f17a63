#pragma once
// An enemy. It marches straight from its spawn point to a walking target near the base, then decides
// ten times a second: chase the player when it is near, or wander between walking targets with random
// pauses. It dies at the first hit (a fence it runs into, the player's swing, a turret bullet): it bursts
// into its pre-cut pieces, drops its outfit, pays the kill reward and takes its indicator off the HUD.
// When the game is lost its decision loop ends and it cheers (one still on its opening march walks on
// to the march's end); when the game is won it bursts and pays nothing.

#include <cstdint>
#include <vector>

#include "core/Enumerations.h"
#include "platform/audio/SoundRef.h"
#include "platform/event/Subscriptions.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

class EnemyAnimationController;

namespace fw {
class MeshRenderer;
class NavMeshAgent;
class Rigidbody;
}  // namespace fw

namespace Main::Scripts::GamePlay::Enemy {

class EnemyController : public fw::Behaviour {
public:
    fw::Ref<fw::MeshRenderer> mesh;            // the intact body; hidden at the burst
    std::vector<fw::Ref<fw::Rigidbody>> bodyParts;  // inactive, kinematic children until the burst
    fw::Ref<EnemyAnimationController> animationController;
    fw::Ref<fw::Transform> helmetSocket;
    fw::Ref<fw::Transform> weaponSocket;

    // The player closer than this is chased.
    static constexpr float NearbyDistance = 10.0f;
    static constexpr float ChaseSpeed = 8.0f;
    static constexpr float WanderSpeed = 2.0f;
    // A walking target closer than this is reached.
    static constexpr float ArrivalDistance = 3.0f;
    // Seconds between two decisions.
    static constexpr float ProcessInterval = 0.1f;
    // Summed frame times that end a pause.
    static constexpr float StayLimit = 5.0f;
    // Seconds per unit of the opening march: four units a second.
    static constexpr float MarchSecondsPerUnit = 0.25f;
    // The turn towards the destination, per second of frame time.
    static constexpr float TurnRate = 3.0f;

    fw::SoundRef burstSound{"sounds/enemy_burst.json"};

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("mesh", &EnemyController::mesh)
            .Field("bodyParts", &EnemyController::bodyParts)
            .Field("animationController", &EnemyController::animationController)
            .Field("helmetSocket", &EnemyController::helmetSocket)
            .Field("weaponSocket", &EnemyController::weaponSocket)
            .Field("burstSound", &EnemyController::burstSound);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(fw::Collider& other) override;

    // One hit; the second and later hits of a dead enemy do nothing.
    void OnDeathAction(Effector effectorType);
    bool IsNearbyToPlayer() const;
    bool CanMove() const { return !_hasDead && _shouldMove; }
    bool ShouldEquipItem() const;
    void EquipItems();
    // The burst; also the handler of GameManager::OnGameWin.
    void ExplodeBodyParts();
    // Handler of GameManager::OnGameLose: a cheer a moment later.
    void Win();

    bool HasDead() const { return _hasDead; }
    fw::Transform* Destination() const { return _destination.Get(); }
    bool IsMarching() const { return _initialAnimation.IsActive(); }
    bool IsProcessing() const { return _process.IsRunning(); }

private:
    fw::Routine Process();
    void StartProcess();
    // Points the agent at `target` (none: where the enemy stands) and makes it the destination.
    void SetDestination(fw::Transform* target);

    fw::Subscriptions _subscriptions;
    fw::Ref<fw::NavMeshAgent> _agent;
    fw::Ref<fw::Transform> _destination;
    bool _hasDead = false;
    bool _shouldMove = true;
    int32_t _health = 1;
    fw::TweenHandle _initialAnimation;
    fw::RoutineHandle _process;
};

}  // namespace Main::Scripts::GamePlay::Enemy
