/*
 * Turns an enemy's movement states into parameters of the Animator on its own object. The run
 * style is drawn once at creation; the run, walk and idle calls then write both bools, so they can
 * be repeated at every decision without leaving an earlier state set. Without an Animator these
 * calls do nothing.
 */
#include "enemies/EnemyAnimationController.h"

#include "platform/anim/Animator.h"
#include "platform/time/Random.h"

FW_REGISTER_COMPONENT(EnemyAnimationController)

void EnemyAnimationController::Awake() {
    // Drawn even without a state machine, so that a crowd draws the same numbers either way.
    const int32_t style = fw::Random::Range(0, RunStyles);
    if (fw::Animator* animator = StateMachine()) animator->SetInteger(RunType, style);
}

// Fires a trigger and leaves both bools as they were.
void EnemyAnimationController::PlayVictoryAnimation() {
    if (fw::Animator* animator = StateMachine()) animator->SetTrigger(ShouldWin);
}

void EnemyAnimationController::StartRunAnimation(bool /*b*/) {
    if (fw::Animator* animator = StateMachine()) {
        animator->SetBool(ShouldWalk, false);
        animator->SetBool(ShouldRun, true);
    }
}

void EnemyAnimationController::StartWalkAnimation(bool /*b*/) {
    if (fw::Animator* animator = StateMachine()) {
        animator->SetBool(ShouldWalk, true);
        animator->SetBool(ShouldRun, false);
    }
}

void EnemyAnimationController::StartIdleAnimation(bool /*b*/) {
    if (fw::Animator* animator = StateMachine()) {
        animator->SetBool(ShouldRun, false);
        animator->SetBool(ShouldWalk, false);
    }
}

fw::Animator* EnemyAnimationController::StateMachine() const { return GetComponent<fw::Animator>(); }
