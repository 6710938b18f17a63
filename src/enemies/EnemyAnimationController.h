#pragma once
// Drives an enemy's state machine: one of five run styles chosen at creation, run, walk, idle (both
// bools off) and the victory cheer.

#include <cstdint>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

namespace fw {
class Animator;
}

class EnemyAnimationController : public fw::Behaviour {
public:
    static constexpr const char* RunType = "runType";      // integer 0..4
    static constexpr const char* ShouldRun = "shouldRun";  // bool
    static constexpr const char* ShouldWalk = "shouldWalk";  // bool
    static constexpr const char* ShouldWin = "shouldWin";  // trigger
    static constexpr int32_t RunStyles = 5;

    void Awake() override;

    void PlayVictoryAnimation();
    // The argument is not read; the enemy passes true.
    void StartRunAnimation(bool b);
    void StartWalkAnimation(bool b);
    void StartIdleAnimation(bool b);

private:
    fw::Animator* StateMachine() const;
};
