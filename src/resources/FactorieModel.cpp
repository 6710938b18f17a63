/*
 * Links the machine's animation to its listeners: PlayAnimation sets the trigger, and the
 * animation's events then call the two registered methods, each of which invokes its own event.
 */
#include "resources/FactorieModel.h"

#include "platform/anim/Animator.h"
#include "platform/object/Methods.h"

FW_REGISTER_COMPONENT(FactorieModel)
FW_REGISTER_METHOD(FactorieModel, SourceChangeFrame)
FW_REGISTER_METHOD(FactorieModel, CompleteAnimation)

void FactorieModel::PlayAnimation() {
    if (auto* animator = GetComponent<fw::Animator>()) animator->SetTrigger("shouldPlay");
}

void FactorieModel::SourceChangeFrame() {
    OnSourceChangeFrame.Invoke();
}

void FactorieModel::CompleteAnimation() {
    OnAnimationComplete.Invoke();
}
