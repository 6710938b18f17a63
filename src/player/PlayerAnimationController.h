#pragma once
// The only talker to the character's animation state machine: turns the player's states into named
// parameters, blends the attack in and out on its own layer, and passes the two clip events (the end of
// a mining swing, the hit frame of an attack) back to the game.

#include <cstdint>

#include "platform/anim/Animator.h"
#include "platform/event/Event.h"
#include "platform/event/Subscriptions.h"
#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"
#include "platform/tween/Tween.h"

namespace Main::Scripts::GamePlay::Player {

class PlayerAnimationController : public fw::Behaviour {
public:
    fw::Ref<fw::Animator> playerAnimator;

    // Per instance; the player controller listens.
    fw::Event<> OnMineAnimationCompleteEvent;
    fw::Event<> OnAttackAnimationEvent;

    // The parameter names the animation asset must declare, and the layer of the attack.
    static constexpr const char* ShouldWalk = "shouldWalk";      // bool
    static constexpr const char* AnimationRate = "animRate";     // float
    static constexpr const char* ShouldMine = "shouldMine";      // bool
    static constexpr const char* ShouldPush = "shouldPush";      // bool
    static constexpr const char* ShouldAttack = "shouldAttack";  // trigger
    static constexpr const char* ShouldDeath = "shouldDeath";    // trigger
    static constexpr const char* ShouldWin = "shouldWin";        // trigger
    static constexpr int32_t AttackLayer = 1;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("playerAnimator", &PlayerAnimationController::playerAnimator);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void UpdateWalkAnimationStatus(bool state);
    void UpdateAnimationRate(float rate);
    void UpdateMineAnimationStatus(bool state);
    void UpdatePushAnimationStatus(bool state);
    // `state` is not read: every request is one swing.
    void PlayAttackAnimation(bool state);
    void PlayWinAnimation();
    void PlayDeathAnimation();

    // Animation events placed in the clips.
    void OnMineAnimationComplete();
    void OnAttackAnimation();

    // Lifecycle handlers.
    void OnStart();
    void OnWin();
    void OnLose();

private:
    fw::Subscriptions _subscriptions;
    // The ending pose (win or death) plays without the attack layer over it.
    void DropAttackLayer();

    fw::TweenHandle _layerAnimation;
    fw::DelayedCall _layerAnimationCooldown;
};

}  // namespace Main::Scripts::GamePlay::Player
