#pragma once
// A component's subscriptions, kept in one list so that what it unsubscribes is exactly what it
// subscribed.
//
// A component holds one `fw::Subscriptions` member. `Add(event, this, &T::Handler)` subscribes at once
// and notes the subscription; `Clear()` removes every noted one. The rule for components:
//
//   void OnEnable() override  { _subscriptions.Add(GameManager::OnGameStart, this, &T::OnStart); ... }
//   void OnDisable() override { _subscriptions.Clear(); }
//
// so a handler added to OnEnable needs no mirrored line in OnDisable, and a subscription made inside
// an operation (a swing waiting for its hit, a machine waiting on its model) is dropped with the rest
// when the component is disabled or destroyed. `Remove(event, this, &T::Handler)` ends one subscription
// early, when the operation it waited for is over.
//
// An event that is a member of another component (a model's frame events) is added with that
// component as its holder: `Add(*model, model->OnFrame, this, &T::Handler)`. Once the holder is gone
// its event went with it, and removing the subscription touches nothing. Process-wide (static) events
// need no holder.
//
// A copy of a component (Instantiate) starts with no subscriptions, as its events do.

#include <functional>
#include <vector>

#include "platform/event/Event.h"
#include "platform/object/Object.h"

namespace fw {

class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) {}
    Subscriptions& operator=(const Subscriptions&) { return *this; }

    // A process-wide event, or one whose holder outlives the subscriber.
    template <class T, class... Args>
    void Add(Event<Args...>& event, T* owner, void (T::*handler)(Args...)) {
        AddHeld(ObjectId{}, event, owner, handler);
    }

    // An event that is a member of `holder`.
    template <class T, class... Args>
    void Add(const Object& holder, Event<Args...>& event, T* owner, void (T::*handler)(Args...)) {
        AddHeld(holder.Id(), event, owner, handler);
    }

    // Ends one subscription now; nothing happens if it was not made (or was removed already).
    template <class T, class... Args>
    void Remove(Event<Args...>& event, T* owner, void (T::*handler)(Args...)) {
        const void* key = &event;
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (it->event != key || !it->matches(owner, &handler)) continue;
            Entry entry = std::move(*it);
            _entries.erase(it);
            if (HolderAlive(entry)) entry.remove();
            return;
        }
    }

    template <class T, class... Args>
    bool Contains(Event<Args...>& event, T* owner, void (T::*handler)(Args...)) const {
        for (const Entry& e : _entries)
            if (e.event == &event && e.matches(owner, &handler)) return true;
        return false;
    }

    // Every subscription noted here is removed, most recent first.
    void Clear() {
        std::vector<Entry> entries = std::move(_entries);
        _entries.clear();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (HolderAlive(*it)) it->remove();
    }

    size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        const void* event = nullptr;
        ObjectId holder;  // empty for process-wide events
        std::function<bool(const void* owner, const void* handler)> matches;
        std::function<void()> remove;
    };

    template <class T, class... Args>
    void AddHeld(ObjectId holder, Event<Args...>& event, T* owner, void (T::*handler)(Args...)) {
        using Handler = void (T::*)(Args...);
        // Entries on events whose holder is gone can never be removed; they are dropped here.
        std::erase_if(_entries, [](const Entry& e) { return !HolderAlive(e); });
        event.Add(owner, handler);
        Entry entry;
        entry.event = &event;
        entry.holder = holder;
        entry.matches = [owner, handler](const void* o, const void* h) {
            return o == static_cast<const void*>(owner) && *static_cast<const Handler*>(h) == handler;
        };
        entry.remove = [&event, owner, handler] { event.Remove(owner, handler); };
        _entries.push_back(std::move(entry));
    }

    static bool HolderAlive(const Entry& entry) {
        return !entry.holder || Object::Resolve(entry.holder) != nullptr;
    }

    std::vector<Entry> _entries;
};

}  // namespace fw
