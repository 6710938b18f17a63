#pragma once
// The end of a run, on the runner's root: when the runner's collider enters a trigger tagged "Finish"
// (the finish gate's), the runner stops where it stands and `finishPanel` shows; PlayAgain, bound to
// the panel's button, loads the scene again, which builds a new track from where the run's random
// numbers have got to. The root needs a collider that moves (a kinematic rigid body) for the gate's
// trigger to hear it.

#include "movement/MoveBase.h"
#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

namespace fw {
class Collider;
}

class RunnerFinish : public fw::Behaviour {
public:
    static constexpr const char* FinishTag = "Finish";

    fw::Ref<fw::GameObject> finishPanel;

    template <class T> static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("finishPanel", &RunnerFinish::finishPanel).Required();
    }

    void Awake() override;
    void OnTriggerEnter(fw::Collider& other) override;

    // Stops the runner and shows the finish panel; a second crossing changes nothing.
    void Finish();
    void PlayAgain();

    bool HasFinished() const { return _finished; }

private:
    fw::Ref<MoveBase> _movement;
    bool _finished = false;
};
