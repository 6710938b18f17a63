#pragma once
// One side of a factory: the input storage holds ore waiting for the machine, the output storage holds
// spools waiting for the player. Items queue in arrival order on designer-placed slots, and a label
// shows the count against the factory's capacity.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Enumerations.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "resources/Source.h"

class Factorie;

namespace Main::Scripts::GamePlay::FactorieSystem {

class FactorieStorage : public fw::Behaviour {
public:
    using Source = SourceSystem::Source;

    fw::Ref<Factorie> factorie;  // gives capacity, interval and the kinds
    StorageType type = StorageType::Input;
    std::vector<fw::Ref<fw::Transform>> storePoints;  // entry k takes the item that makes the count k + 1
    fw::Ref<fw::Text> capacityText;
    fw::Ref<fw::Image> storeSourceSprite;
    // The stored items in arrival order; entry 0 is the oldest. An item counts from the moment it is
    // stored, while it is still flying to its slot.
    std::vector<fw::Ref<fw::GameObject>> sourceStorage;

    void Awake() override;

    // Refreshes the label and the icon of the kind held.
    void ValidateContent();
    // Queues the item and flies it to the slot of the new count; `onComplete` runs when it has landed.
    void StoreSource(fw::GameObject& source, std::function<void()> onComplete = {});
    // Takes the item out of the queue; it stays where it is, and so do the others.
    void RemoveSource(fw::GameObject& source);
    bool HasCapacity() const;
    // The oldest item, out of the queue, or none while the queue is empty or its oldest item is not yet
    // interactable.
    Source* GetSource();

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("factorie", &FactorieStorage::factorie).Required()
            .Field("type", &FactorieStorage::type)
            .Field("storePoints", &FactorieStorage::storePoints)
            .Field("capacityText", &FactorieStorage::capacityText)
            .Field("storeSourceSprite", &FactorieStorage::storeSourceSprite);
    }

private:
    std::string CapacityLabel() const;
};

}  // namespace Main::Scripts::GamePlay::FactorieSystem
