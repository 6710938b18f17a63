#pragma once
// The hub of the player character: the column of carried items on its back, what it does when it walks
// into things (items, mines, factory storages), mining and the melee swing through its animation events,
// its health, and the hand-over of movement to the game's lifecycle. Other components reach it through
// PlayerController::Instance().

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "core/CapacityData.h"
#include "core/EasingFunction.h"
#include "core/Enumerations.h"
#include "platform/audio/SoundRef.h"
#include "platform/event/Event.h"
#include "platform/event/Subscriptions.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"
#include "resources/Carrier.h"
#include "resources/Source.h"

class MoveBase;

namespace fw {
class Image;
class Text;
}  // namespace fw

namespace Main::Scripts::GamePlay::MineSystem {
class MineArea;
}

namespace Main::Scripts::GamePlay::WireSystem {
class WireArea;
}

namespace Main::Scripts::GamePlay::Player {

class PlayerAnimationController;
class PlayerWireMovement;

class PlayerController : public SourceSystem::Carrier {
public:
    // The scene's carrier, which is the player.
    static PlayerController* Instance() { return dynamic_cast<PlayerController*>(Carrier::Instance()); }

    using Source = Main::Scripts::GamePlay::SourceSystem::Source;
    using MineArea = Main::Scripts::GamePlay::MineSystem::MineArea;
    using WireArea = Main::Scripts::GamePlay::WireSystem::WireArea;

    // ---- stack
    fw::Ref<fw::Transform> stackSocket;  // parent of every carried item
    EasingFunction::Ease easeType = EasingFunction::Ease::Linear;  // spreads the lean from bottom to top
    float stackAnimationOffset = 3.0f;   // lean amplitude (local units) of a full-sized stack
    float animationSpeed = 5.0f;         // how fast items follow their place, per second
    std::vector<fw::Ref<Source>> stacks; // entry 0 is the bottom, the last entry the top
    fw::Ref<CapacityData> capacityData;  // the current carry level

    // The stack size at which the lean reaches its full amplitude; not a limit on the stack.
    static constexpr int32_t MaxCapacity = 20;
    // Below this many items a new item is placed straight up, without lean.
    static constexpr int32_t AnimationThreshold = 5;

    // The swing's sweep: a sphere of AttackRadius starting AttackReach in front of the player, moved
    // AttackDistance forwards.
    static constexpr float AttackReach = 1.5f;
    static constexpr float AttackRadius = 1.5f;
    static constexpr float AttackDistance = 1.0f;

    // ---- player
    fw::Ref<fw::Transform> digWeapon;             // the tool in the character's hand
    std::vector<fw::Ref<fw::GameObject>> wires;   // the player's wire models, entry 0 = tier 1
    float health = 100.0f;                        // in [0, 100]
    fw::Ref<fw::Text> healthText;
    fw::Ref<fw::Image> progress;                  // health bar, by fill amount
    fw::Ref<fw::GameObject> character;            // the visible character model

    // OnWireSurround, OnMineCollect and OnBringSourceToFactorie are the carrier's (resources/Carrier.h).

    fw::SoundRef stackSound{"sounds/ore_stack.json"};  // an item flying onto the stack
    fw::SoundRef swingSound{"sounds/swing.json"};
    fw::SoundRef hurtSound{"sounds/hurt.json"};  // a hit taken

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("stackSocket", &PlayerController::stackSocket).Required()
            .Field("easeType", &PlayerController::easeType)
            .Field("stackAnimationOffset", &PlayerController::stackAnimationOffset)
            .Field("animationSpeed", &PlayerController::animationSpeed)
            .Field("capacityData", &PlayerController::capacityData).Required()
            .Field("digWeapon", &PlayerController::digWeapon)
            .Field("wires", &PlayerController::wires)
            .Field("health", &PlayerController::health)
            .Field("healthText", &PlayerController::healthText)
            .Field("progress", &PlayerController::progress)
            .Field("character", &PlayerController::character)
            .Field("stackSound", &PlayerController::stackSound)
            .Field("swingSound", &PlayerController::swingSound)
            .Field("hurtSound", &PlayerController::hurtSound);
    }

    // ---- lifecycle
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(fw::Collider& other) override;
    void OnTriggerStay(fw::Collider& other) override;
    void OnTriggerExit(fw::Collider& other) override;

    // ---- stack operations
    // Room for one more: the stack holds at most `capacity` items before it takes one, so a full stack
    // holds capacity + 1.
    bool HasCapacity() const override;
    void OnReceiveStackElement(Source& source) override;
    // The lowest item of that kind, left in the stack.
    Source* GetSource(SourceTypes type) const override;
    // The bottom item, taken out of the stack but left in its parent and place.
    fw::Transform* GetFirstSource() override;
    // The highest item of that kind, taken out of the stack and off its parent (keeping its world pose).
    fw::GameObject* GetStackElement(SourceTypes type) override;
    void UpgradeCapacity(int32_t level);
    void RestartStackAnimation(float intensity);
    void AnimateSources();
    glm::vec3 GetElementEasedPosition(int32_t index) const;

    // ---- player operations
    bool HasDead() const override { return _hasDead; }
    bool IsUsingTurret() const override { return _isUsingTurret; }
    void ApplyDamage(float damage, fw::Transform* instigator) override;
    void IncreaseHealth(float value);
    void UpdateProgress();
    bool CanAttack() const;
    void AttackRequest() override;
    bool CanMine() const;
    void UpdateMineStatus(bool status, MineArea* mineArea);
    void SetWeaponVisibility(bool state);
    // A broken fence entered: with a spool of its wire kind, one is spent and the repair walk starts.
    void OnWireAround(WireArea& wireArea);
    void UpdateWire(int32_t level);
    void OnStartInteraction();
    void OnInteraction();
    void OnCompleteInteraction();
    void ShouldPress(bool state);

    // ---- handlers
    void OnStart();
    void OnWin();
    void OnLose();
    void OnPressed();
    void OnReleased();
    void OnDrag(glm::vec2 direction);
    void OnMineAnimation();
    void OnAttack();

private:
    fw::Subscriptions _subscriptions;
    fw::Routine StackAnimation(float intensity);
    void EndSwing();

    glm::vec2 _direction{0.0f};     // the latest drag value, zeroed on release
    float _additiveValue = 0.0f;    // the release wobble, driven by tweens
    fw::TweenHandle _stackAnimation;
    fw::RoutineHandle _stackRoutine;

    fw::Ref<MoveBase> _movementBase;
    fw::Ref<PlayerAnimationController> _animationController;
    fw::Ref<PlayerWireMovement> _wireMovement;
    bool _isPressed = false;
    bool _onAttackAction = false;
    float _attackCooldown = 0.25f;  // seconds after a hit before the next attack may start
    fw::Ref<MineArea> _mineArea;
    bool _hasDead = false;
    bool _isUsingTurret = false;
};

}  // namespace Main::Scripts::GamePlay::Player
