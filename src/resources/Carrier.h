#pragma once
// The carrier of the item stack, as the world below the player sees it: the stack's look-ups that the
// factories and the trash call, and the three process-wide events of the player that deposits,
// factories and the tutorial hear. `PlayerController` (player/) is the one carrier; it derives from
// this class, so the events keep their names there (`PlayerController::OnMineCollect` is this event),
// and `PlayerController::Instance()` is the carrier's lookup.
//
// The class exists because the player builds on resources (it picks up items, stands in deposits and
// storages) while resources must reach the player back; the layering in ARCHITECTURE.md allows no
// include of player/ from here.

#include "core/Enumerations.h"
#include "platform/event/Event.h"
#include "platform/object/Singleton.h"

namespace fw {
class GameObject;
class Transform;
}  // namespace fw

namespace Main::Scripts::GamePlay::SourceSystem {

class Source;

class Carrier : public fw::Singleton<Carrier> {
public:
    static inline fw::Event<> OnWireSurround;           // the opening walk went round every fence
    static inline fw::Event<> OnMineCollect;            // the stack accepted an item
    static inline fw::Event<> OnBringSourceToFactorie;  // a factory received an item from the player

    // Room for one more item.
    virtual bool HasCapacity() const = 0;
    virtual void OnReceiveStackElement(Source& source) = 0;
    // The lowest item of that kind, left in the stack.
    virtual Source* GetSource(SourceTypes type) const = 0;
    // The bottom item, taken out of the stack but left in its parent and place.
    virtual fw::Transform* GetFirstSource() = 0;
    // The highest item of that kind, taken out of the stack and off its parent (keeping its world pose).
    virtual fw::GameObject* GetStackElement(SourceTypes type) = 0;
};

}  // namespace Main::Scripts::GamePlay::SourceSystem
