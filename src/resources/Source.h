#pragma once
// One carriable resource item: a piece of ore from a mine or a wire spool from a factory. It carries
// all three tiers of its kind and shows one of them; a factory upgrade moves every existing item on to
// the new tier. Loose items lie in the world with physics and twitch now and then to catch the eye;
// once looted onto the player's stack they only move by tweens. The item's particles (optional) burst
// where it is picked up, and its model squashes when it lands in a storage.

#include <cstdint>
#include <vector>

#include "core/SourceData.h"
#include "platform/event/Subscriptions.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

namespace fw {
class ParticleSystem;
}  // namespace fw

namespace Main::Scripts::GamePlay::SourceSystem {

class Source : public fw::Behaviour {
public:
    int32_t currentSource = 0;                   // index of the shown tier in datasets and models
    std::vector<fw::Ref<SourceData>> datasets;   // the record of each tier
    std::vector<fw::Ref<fw::Transform>> models;  // the child model of each tier
    fw::Ref<fw::ParticleSystem> vfx;             // a burst when the item is picked up; none: no burst

    // Whether the player or a storage may take the item.
    bool IsInteractable = true;

    // The record of the shown tier; its type is the item's kind.
    SourceData* Data() const;

    void SetInteractableStatus(bool status);
    // The item joins the player's stack: no more physics, no more shaking, a burst of its particles.
    void Loot();
    // The shown model dips (wider and lower) and springs back to its scale; the look of landing. Only
    // the model moves, so the item's own transform and timing stay the caller's.
    void Squash();
    // Whether the item has joined a stack (it never leaves one for the ground again).
    bool HasLooted() const { return _hasLooted; }
    // A storage holds the item, from the moment it is stored until it is handed out.
    void SetStored(bool stored) { _isStored = stored; }
    // Lying in the world: neither on a stack nor held by a storage. Only loose items are picked up
    // from the ground, so an item is in one place at a time.
    bool IsLoose() const { return !_hasLooted && !_isStored; }
    // Handler of GameSignals::OnUpgradeGame; `index` is the factory level reached (1-based).
    void OnUpgrade(int32_t index);
    fw::Routine AnimateSource();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("currentSource", &Source::currentSource)
            .Field("datasets", &Source::datasets)
            .Field("models", &Source::models)
            .Field("vfx", &Source::vfx);
    }

private:
    fw::Subscriptions _subscriptions;
    fw::Transform* ActiveModel() const;

    bool _hasLooted = false;
    bool _isStored = false;
    fw::TweenHandle _shakeAnimation;
    fw::TweenHandle _squash;
};

}  // namespace Main::Scripts::GamePlay::SourceSystem
