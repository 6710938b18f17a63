#include "tracks/RunnerFinish.h"

#include "platform/object/Methods.h"
#include "platform/object/Scene.h"
#include "platform/physics/Collider.h"

FW_REGISTER_COMPONENT(RunnerFinish)
FW_REGISTER_METHOD(RunnerFinish, PlayAgain)

void RunnerFinish::Awake() { _movement = GetComponentInChildren<MoveBase>(); }

void RunnerFinish::OnTriggerEnter(fw::Collider& other) {
    if (other.gameObject().CompareTag(FinishTag)) Finish();
}

void RunnerFinish::Finish() {
    if (_finished) return;
    _finished = true;
    // The finger may still be down: the runner would go on steering across the road behind the panel.
    if (MoveBase* movement = _movement.Get()) movement->StopMovement();
    if (fw::GameObject* panel = finishPanel.Get()) panel->SetActive(true);
}

void RunnerFinish::PlayAgain() {
    if (fw::Scene* scene = fw::SceneManager::ActiveScene()) fw::SceneManager::LoadScene(scene->name());
}
