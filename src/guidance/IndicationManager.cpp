#include "guidance/IndicationManager.h"

#include "platform/object/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

FW_REGISTER_COMPONENT(IndicationManager)

void IndicationManager::Update() {
    if (targetIndicators.empty()) return;
    // Indicators whose target (or whose own object) is gone are dropped before the placement.
    std::erase_if(targetIndicators, [](const fw::Ref<TargetIndicator>& indicator) {
        if (!indicator) return true;
        if (indicator->Target()) return false;
        fw::Destroy(&indicator->gameObject());
        return true;
    });
    for (const fw::Ref<TargetIndicator>& indicator : targetIndicators)
        if (indicator) indicator->UpdateTargetIndicator();
}

void IndicationManager::AddTargetIndicator(fw::GameObject* target, bool isWire) {
    fw::GameObject* original = isWire ? wireIndicator.Get() : enemyIndicator.Get();
    if (!original || !canvas) return;
    fw::GameObject& copy = fw::Instantiate(*original, &canvas->transform());
    auto* indicator = copy.GetComponent<TargetIndicator>();
    if (!indicator) return;
    indicator->InitialiseTargetIndicator(target, MainCamera.Get(), canvas.Get());
    targetIndicators.emplace_back(indicator);
}

void IndicationManager::RemoveTargetIndication(fw::GameObject* target) {
    for (auto it = targetIndicators.begin(); it != targetIndicators.end(); ++it) {
        TargetIndicator* indicator = it->Get();
        if (!indicator || indicator->Target() != target) continue;
        // The raw pointer is taken beforehand because erasing drops the entry, and the loop has to
        // end here because `it` is no longer valid.
        targetIndicators.erase(it);
        fw::Destroy(&indicator->gameObject());
        return;
    }
}
