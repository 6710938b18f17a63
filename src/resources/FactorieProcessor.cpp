#include "resources/FactorieProcessor.h"

#include "platform/audio/Audio.h"
#include "platform/object/Scene.h"
#include "platform/tween/Tween.h"
#include "resources/Factorie.h"

FW_REGISTER_COMPONENT(FactorieProcessor)

void FactorieProcessor::Start() {
    StartRoutine(CheckProcessor());
}

FactorieModel* FactorieProcessor::ActiveModel() const {
    return factorie->ActiveModel.Get();
}

fw::Routine FactorieProcessor::CheckProcessor() {
    while (true) {
        co_await fw::Wait(0.5f);
        StartProcess();
    }
}

void FactorieProcessor::StartProcess() {
    if (_onProcess) return;
    // A factory whose model list a designer left empty has no machine (the factory says so when it
    // wakes): the list is checked here, since a file cannot be refused for an empty list.
    FactorieModel* model = ActiveModel();
    if (!model) return;
    if (!output->HasCapacity()) return;
    Source* raw = storage->GetSource();
    if (!raw) return;
    _inputSource = raw;
    _onProcess = true;

    _processModel = model;
    _subscriptions.Add(model->OnSourceChangeFrame, this, &FactorieProcessor::OnSourceChange);
    _subscriptions.Add(model->OnAnimationComplete, this, &FactorieProcessor::OnCompleteProcess);

    fw::Tweens::Move(raw->transform(), model->InitialTarget()->position(), factorie->Data()->interval)
        .OnComplete([this, self = fw::Ref<FactorieProcessor>(this)] {
            // The tween belongs to the ore, which can outlive the machine.
            if (!self) return;
            FactorieModel* active = ActiveModel();
            if (!active) return;
            if (FactorieModel* waited = _processModel.Get(); waited && waited != active) {
                _subscriptions.Remove(waited->OnSourceChangeFrame, this, &FactorieProcessor::OnSourceChange);
                _subscriptions.Remove(waited->OnAnimationComplete, this, &FactorieProcessor::OnCompleteProcess);
                _subscriptions.Add(active->OnSourceChangeFrame, this, &FactorieProcessor::OnSourceChange);
                _subscriptions.Add(active->OnAnimationComplete, this, &FactorieProcessor::OnCompleteProcess);
                _processModel = active;
            }
            active->PlayAnimation();
            if (Source* ore = _inputSource.Get()) ore->transform().SetParent(active->AnimateTarget(), true);
        });
}

void FactorieProcessor::OnSourceChange() {
    if (FactorieModel* model = _processModel.Get())
        _subscriptions.Remove(model->OnSourceChangeFrame, this, &FactorieProcessor::OnSourceChange);

    if (Source* ore = _inputSource.Get()) {
        // The ore is named by the callback, not read from _inputSource when it fires: the next item can
        // already be on its way in by then.
        fw::Ref<Source> shrinking = ore;
        fw::Tweens::Scale(ore->transform(), 0.0f, 0.25f)
            .OnComplete([this, self = fw::Ref<FactorieProcessor>(this), shrinking] {
                if (Source* done = shrinking.Get()) fw::Destroy(&done->gameObject());
                if (self && _inputSource == shrinking.Get()) _inputSource = nullptr;
            });
    }

    // Spawned on the model active now, of the kind of the record current now.
    fw::GameObject* prefab = factorie->Data()->outputSource->prefab.Get();
    if (!prefab) return;
    fw::GameObject& spool = fw::Instantiate(*prefab, ActiveModel()->AnimateTarget());
    spool.transform().localPosition = glm::vec3(0.0f);
    spool.transform().localScale = glm::vec3(0.0f);
    Source* finished = spool.GetComponent<Source>();
    _outputSource = finished;
    if (finished) finished->IsInteractable = false;
    fw::Tweens::Scale(spool.transform(), 0.75f, 0.25f);
    fw::Audio::Play(spoolSound);
}

void FactorieProcessor::OnCompleteProcess() {
    if (FactorieModel* model = _processModel.Get())
        _subscriptions.Remove(model->OnAnimationComplete, this, &FactorieProcessor::OnCompleteProcess);
    _processModel = nullptr;

    if (Source* finished = _outputSource.Get()) {
        finished->transform().SetParent(nullptr, true);
        _outputSource = nullptr;
        fw::Ref<Source> landing = finished;
        // Takeable only once it has landed in its slot.
        output->StoreSource(finished->gameObject(), [landing] {
            if (Source* landed = landing.Get()) landed->IsInteractable = true;
        });
    }
    _onProcess = false;
    StartProcess();
}
