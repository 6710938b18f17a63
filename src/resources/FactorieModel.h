#pragma once
// The machine of one factory level. It plays the work animation on request and reports two moments of
// it, placed in the animation as events: the frame at which the ore turns into a spool, and the end.

#include "platform/event/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"

class FactorieModel : public fw::Behaviour {
public:
    fw::Ref<fw::Transform> animateTarget;  // the moving part: the ore rides on it, the spool is spawned on it
    fw::Ref<fw::Transform> initialTarget;  // the machine's mouth, where the ore flies first

    fw::Event<> OnSourceChangeFrame;
    fw::Event<> OnAnimationComplete;

    fw::Transform* AnimateTarget() const { return animateTarget.Get(); }
    fw::Transform* InitialTarget() const { return initialTarget.Get(); }

    // Starts the work animation (trigger "shouldPlay" on this object's animator).
    void PlayAnimation();
    // Animation events.
    void SourceChangeFrame();
    void CompleteAnimation();

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("animateTarget", &FactorieModel::animateTarget).Required().Field("initialTarget", &FactorieModel::initialTarget).Required();
    }
};
