#include "platform/physics/PhysicsWorldInternal.h"

#include <algorithm>
#include <array>

#include "platform/object/GameObject.h"
#include "platform/object/Lifecycle.h"
#include "platform/object/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace fw::physics {
namespace {

bool StillIn(const Ref<Collider>& collider, uint32_t epoch) {
    Collider* c = collider.Get();
    return c && PhysicsWorld::EntrySlot(*c) && PhysicsWorld::EntrySlot(*c)->epoch == epoch;
}

// An object's components as a round of callbacks starts, so that components added or removed by the
// callbacks do not upset the round. Most objects have a handful: those are kept without allocating.
class ComponentSnapshot {
public:
    explicit ComponentSnapshot(const GameObject& object) {
        const auto& components = object.components();
        _size = components.size();
        Ref<Component>* out = _inline.data();
        if (_size > _inline.size()) {
            _spill.resize(_size);
            out = _spill.data();
        }
        for (size_t i = 0; i < _size; ++i) out[i] = Ref<Component>(components[i].get());
    }
    const Ref<Component>* begin() const { return _size > _inline.size() ? _spill.data() : _inline.data(); }
    const Ref<Component>* end() const { return begin() + _size; }

private:
    std::array<Ref<Component>, 16> _inline;
    std::vector<Ref<Component>> _spill;
    size_t _size = 0;
};

uint8_t HookOf(TriggerPhase phase) {
    switch (phase) {
        case TriggerPhase::Enter: return HearsTriggerEnter;
        case TriggerPhase::Stay: return HearsTriggerStay;
        case TriggerPhase::Exit: return HearsTriggerExit;
    }
    return TriggerHooksAll;
}

// The objects that hear about `self`'s overlaps: its own, and its rigid body's when that is an ancestor.
void Notify(Collider& self, const Ref<Collider>& other, TriggerPhase phase) {
    const uint8_t hook = HookOf(phase);
    std::array<Ref<GameObject>, 2> receivers{Ref<GameObject>(self.gameObject()), Ref<GameObject>()};
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject())
        receivers[1] = Ref<GameObject>(rb->gameObject());
    for (const Ref<GameObject>& receiver : receivers) {
        GameObject* object = receiver.Get();
        if (!object || !Lifecycle::IsLive(*object) || object->scene() != SceneManager::ActiveScene()) continue;
        // Most objects in a crowd have no use for most overlaps: no snapshot, no calls.
        if (!(object->triggerHooks() & hook)) continue;
        for (const Ref<Component>& ref : ComponentSnapshot(*object)) {
            Collider* o = other.Get();
            if (!o) return;
            if (!receiver || !Lifecycle::IsLive(*object)) break;
            Component* c = ref.Get();
            if (!c || !c->IsAwake() || c->IsDestroying()) continue;
            switch (phase) {
                case TriggerPhase::Enter: c->OnTriggerEnter(*o); break;
                case TriggerPhase::Stay: c->OnTriggerStay(*o); break;
                case TriggerPhase::Exit: c->OnTriggerExit(*o); break;
            }
        }
    }
}

}  // namespace

void DeliverExit(const PairState& state) {
    if (state.toldA && state.a && state.b) Notify(*state.a, state.b, TriggerPhase::Exit);
    if (state.toldB && state.a && state.b) Notify(*state.b, state.a, TriggerPhase::Exit);
}

// Callbacks may end overlaps (an exit is then delivered at once and the pair leaves the table) or start
// new colliders; each event therefore checks the table and both colliders again before each side.
void Deliver(World& w, const std::vector<TriggerEvent>& events) {
    for (const TriggerEvent& ev : events) {
        switch (ev.phase) {
            case TriggerPhase::Exit: {
                if (const std::optional<PairState> state = w.pairs.Take(ev.key)) DeliverExit(*state);
                break;
            }
            case TriggerPhase::Enter: {
                if (!StillIn(ev.a, ev.epochA) || !StillIn(ev.b, ev.epochB) || w.pairs.Contains(ev.key)) break;
                w.pairs.Insert(ev.key, PairState{ev.a, ev.b, true, false});
                Notify(*ev.a, ev.b, TriggerPhase::Enter);
                PairState* state = w.pairs.Find(ev.key);
                if (!state || !ev.a || !ev.b) break;
                state->toldB = true;
                Notify(*ev.b, ev.a, TriggerPhase::Enter);
                break;
            }
            case TriggerPhase::Stay: {
                if (!w.pairs.Contains(ev.key) || !ev.a || !ev.b) break;
                Notify(*ev.a, ev.b, TriggerPhase::Stay);
                if (!w.pairs.Contains(ev.key) || !ev.a || !ev.b) break;
                Notify(*ev.b, ev.a, TriggerPhase::Stay);
                break;
            }
        }
    }
}

// Exits first, then enters and stays, each in key (creation) order.
std::vector<TriggerEvent> TriggerEvents(World& w) {
    const uint64_t step = ++w.steps;
    const std::vector<TriggerOverlap> now = CurrentOverlaps(w);
    std::vector<bool> staying(now.size(), false);
    for (size_t i = 0; i < now.size(); ++i)
        if (PairState* state = w.pairs.Find(now[i].key)) {
            state->seenStep = step;
            staying[i] = true;
        }
    std::vector<TriggerEvent> events;
    w.pairs.ForEach([&](const PairKey& key, const PairState& state) {
        if (state.seenStep != step) events.push_back({TriggerPhase::Exit, key, state.a, state.b});
    });
    std::sort(events.begin(), events.end(), [](const TriggerEvent& x, const TriggerEvent& y) { return x.key < y.key; });
    events.reserve(events.size() + now.size());
    for (size_t i = 0; i < now.size(); ++i) {
        const TriggerOverlap& o = now[i];
        events.push_back({staying[i] ? TriggerPhase::Stay : TriggerPhase::Enter, o.key, Ref<Collider>(o.a->collider),
                          Ref<Collider>(o.b->collider), o.a->epoch, o.b->epoch});
    }
    return events;
}

}  // namespace fw::physics
