/*
 * While a Carrier stays in the trigger, a countdown kept in one field runs down, and when it
 * lapses the carrier's first source is detached and handed to two chained half-second tweens: a
 * move, then a shrink that ends in its destruction.
 */
#include "resources/TrashArea.h"

#include "core/VibrationManager.h"
#include "platform/object/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "resources/Carrier.h"

namespace Main::Scripts::GamePlay::TrashArea {

using SourceSystem::Carrier;

FW_REGISTER_COMPONENT(TrashArea)

void TrashArea::OnTriggerStay(fw::Collider& other) {
    Carrier* player = other.gameObject().GetComponent<Carrier>();
    if (!player) return;

    _delay -= 5.0f * fw::Time::deltaTime();
    if (_delay < 0.0f) {
        _delay = 0.0f;
    } else if (_delay > 1.0f) {
        _delay = 1.0f;
        return;
    } else if (_delay >= 0.01f) {
        return;
    }

    // Restarted before the item check, so a carrier with nothing to give also waits a full
    // countdown.
    _delay = 1.0f;
    fw::Transform* item = player->GetFirstSource();
    if (!item) return;
    VibrationManager::SingleImpact(VibrationManager::Strength::Heavy, true);
    item->SetParent(nullptr, true);
    // The tweens outlive this call, so their callbacks hold a Ref and test it: the item may be
    // gone before either ends.
    fw::Ref<fw::Transform> discarded = item;
    fw::Tweens::Move(*item, targetPoint->position(), 0.5f).OnComplete([discarded] {
        if (!discarded) return;
        fw::Tweens::Scale(*discarded, 0.0f, 0.5f).OnComplete([discarded] {
            if (discarded) fw::Destroy(&discarded->gameObject());
        });
    });
}

}  // namespace Main::Scripts::GamePlay::TrashArea
