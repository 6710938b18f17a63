/*
 * Keeps a queue of items and mirrors its length in the label. StoreSource appends at the back and
 * starts the flight to a slot, while GetSource hands out from the front through RemoveSource.
 * Storing does not check for room, so callers ask HasCapacity first, as the processor does before
 * it starts an item.
 */
#include "resources/FactorieStorage.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/tween/Tween.h"
#include "resources/Factorie.h"

namespace Main::Scripts::GamePlay::FactorieSystem {

FW_REGISTER_COMPONENT(FactorieStorage)

void FactorieStorage::Awake() {
    ValidateContent();
}

std::string FactorieStorage::CapacityLabel() const {
    return fmt::format("{0} / {1}", sourceStorage.size(), factorie->Data()->capacity);
}

void FactorieStorage::ValidateContent() {
    if (capacityText) capacityText->text = CapacityLabel();
    const FactorieData* data = factorie->Data();
    const SourceData* held = (type == StorageType::Input ? data->inputSource : data->outputSource).Get();
    if (storeSourceSprite && held) storeSourceSprite->sprite = held->sprite;
}

void FactorieStorage::StoreSource(fw::GameObject& source, std::function<void()> onComplete) {
    sourceStorage.emplace_back(&source);
    // Marked at once, so the item no longer counts as loose while it is still flying in.
    if (Source* item = source.GetComponent<Source>()) item->SetStored(true);
    const size_t count = sourceStorage.size();
    const float interval = factorie->Data()->interval;
    fw::Transform& item = source.transform();
    // The third item makes the count 3 and flies to storePoints[2]. With no slot for its count the
    // item is not moved, but it is still counted, scaled and turned upright.
    if (count - 1 < storePoints.size() && storePoints[count - 1])
        fw::Tweens::Move(item, storePoints[count - 1]->position(), interval);
    const float size = type == StorageType::Input ? 1.25f : 0.75f;
    fw::Tweens::Scale(item, glm::vec3(size), interval);
    fw::Tweens::Rotate(item, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), interval);
    // A timer of the same length stands in for the move's own completion, so the landing is
    // reported even when no move was started.
    fw::Tweens::After(
        interval,
        [onComplete = std::move(onComplete), landed = fw::Ref<Source>(source.GetComponent<Source>())] {
            if (landed) landed->Squash();
            if (onComplete) onComplete();
        },
        this);
    if (capacityText) capacityText->text = CapacityLabel();
}

void FactorieStorage::RemoveSource(fw::GameObject& source) {
    const auto it = std::find(sourceStorage.begin(), sourceStorage.end(), &source);
    // An item that is not queued here keeps its stored flag, since another storage may be holding
    // it.
    if (it == sourceStorage.end()) return;
    sourceStorage.erase(it);
    if (Source* item = source.GetComponent<Source>()) item->SetStored(false);
    if (capacityText) capacityText->text = CapacityLabel();
}

bool FactorieStorage::HasCapacity() const {
    return static_cast<int32_t>(sourceStorage.size()) < factorie->Data()->capacity;
}

FactorieStorage::Source* FactorieStorage::GetSource() {
    if (sourceStorage.empty()) return nullptr;
    fw::GameObject* oldest = sourceStorage.front().Get();
    Source* source = oldest ? oldest->GetComponent<Source>() : nullptr;
    // The queue waits for its oldest item: younger ones that have landed are not handed out first.
    if (!source || !source->IsInteractable) return nullptr;
    RemoveSource(*oldest);
    return source;
}

}  // namespace Main::Scripts::GamePlay::FactorieSystem
