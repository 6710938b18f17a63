/*
 * Passes the player's states to the animator as parameters and blends the attack layer's weight
 * over time. Game events arrive through subscriptions held while the component is enabled, and
 * clip events are passed on through this instance's own events. Calls that drive the animator do
 * nothing while `playerAnimator` is empty.
 */
#include "player/PlayerAnimationController.h"

#include "core/GameManager.h"
#include "platform/anim/LayerWeightTween.h"
#include "platform/object/Methods.h"

namespace Main::Scripts::GamePlay::Player {

FW_REGISTER_COMPONENT(PlayerAnimationController)
FW_REGISTER_METHOD(PlayerAnimationController, OnMineAnimationComplete)
FW_REGISTER_METHOD(PlayerAnimationController, OnAttackAnimation)

void PlayerAnimationController::OnEnable() {
    _subscriptions.Add(GameManager::OnGameStart, this, &PlayerAnimationController::OnStart);
    _subscriptions.Add(GameManager::OnGameWin, this, &PlayerAnimationController::OnWin);
    _subscriptions.Add(GameManager::OnGameLose, this, &PlayerAnimationController::OnLose);
}

// Undoes OnEnable, so enabling again does not leave the handlers subscribed twice.
void PlayerAnimationController::OnDisable() { _subscriptions.Clear(); }

void PlayerAnimationController::Start() {}

void PlayerAnimationController::UpdateWalkAnimationStatus(bool state) {
    if (playerAnimator) playerAnimator->SetBool(ShouldWalk, state);
}

void PlayerAnimationController::UpdateAnimationRate(float rate) {
    if (playerAnimator) playerAnimator->SetFloat(AnimationRate, rate);
}

void PlayerAnimationController::UpdateMineAnimationStatus(bool state) {
    if (playerAnimator) playerAnimator->SetBool(ShouldMine, state);
}

void PlayerAnimationController::UpdatePushAnimationStatus(bool state) {
    if (playerAnimator) playerAnimator->SetBool(ShouldPush, state);
}

// The layer rises to full weight in 0.25 s, and at 1 s starts a 0.25 s fall, ending at 1.25 s.
void PlayerAnimationController::PlayAttackAnimation(bool /*state*/) {
    fw::Animator* animator = playerAnimator.Get();
    if (!animator) return;
    animator->SetTrigger(ShouldAttack);

    // A new swing during the blend restarts it from the weight the layer has now.
    _layerAnimation.Kill();
    // Without this, a second swing at 0.8 s would be faded out at 1 s by the first one's timer
    // instead of at 1.8 s.
    _layerAnimationCooldown.Kill();
    _layerAnimation = fw::Tweens::LayerWeight(*animator, AttackLayer, 1.0f, 0.25f);
    _layerAnimationCooldown = fw::Tweens::After(
        1.0f,
        [this] {
            // The animator is looked up again because it may be gone a second later. Storing the
            // fade-out in the same handle lets the next swing or the ending kill it too.
            if (fw::Animator* target = playerAnimator.Get())
                _layerAnimation = fw::Tweens::LayerWeight(*target, AttackLayer, 0.0f, 0.25f);
        },
        this);
}

void PlayerAnimationController::PlayWinAnimation() {
    if (playerAnimator) playerAnimator->SetTrigger(ShouldWin);
}

void PlayerAnimationController::PlayDeathAnimation() {
    if (playerAnimator) playerAnimator->SetTrigger(ShouldDeath);
}

void PlayerAnimationController::OnMineAnimationComplete() { OnMineAnimationCompleteEvent.Invoke(); }

void PlayerAnimationController::OnAttackAnimation() { OnAttackAnimationEvent.Invoke(); }

void PlayerAnimationController::OnStart() {}

void PlayerAnimationController::OnWin() {
    PlayWinAnimation();
    DropAttackLayer();
}

void PlayerAnimationController::OnLose() {
    PlayDeathAnimation();
    DropAttackLayer();
}

void PlayerAnimationController::DropAttackLayer() {
    // A fade-in still running would lift the attack pose back over the ending; a pending fade-out may
    // stay, since it only takes the weight to 0.
    _layerAnimation.Kill();
    // The weight drops at once, with no fade. A swing cut off here may never report its hit, which
    // is why PlayerController::EndSwing releases the attack itself.
    if (playerAnimator) playerAnimator->SetLayerWeight(AttackLayer, 0.0f);
}

}  // namespace Main::Scripts::GamePlay::Player
