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
// when the component is disabled. `Remove(event, this, &T::Handler)` ends one subscription early, when
// the operation it waited for is over.
//
// The event may be process-wide (static) or a member of another component (a model's frame events):
// each noted subscription watches its event's lifetime, so once the event is gone with its holder,
// removing the subscription touches nothing.
//
// A copy of a component (Instantiate) starts with no subscriptions, as its events do.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/event/Event.h"

namespace fw {

class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) {}
    Subscriptions& operator=(const Subscriptions&) { return *this; }

    template <class T, class... Args>
    void Add(Event<Args...>& event, T* owner, void (T::*handler)(Args...)) {
        using Handler = void (T::*)(Args...);
        // Entries on events that are gone can never be removed; they are dropped here.
        std::erase_if(_entries, [](const Entry& e) { return e.lifetime.expired(); });
        event.Add(owner, handler);
        Entry entry;
        entry.event = &event;
        entry.lifetime = event.Lifetime();
        entry.matches = [owner, handler](const void* o, const void* h) {
            return o == static_cast<const void*>(owner) && *static_cast<const Handler*>(h) == handler;
        };
        entry.remove = [&event, owner, handler] { event.Remove(owner, handler); };
        _entries.push_back(std::move(entry));
    }

    // Ends one subscription now; nothing happens if it was not made (or was removed already).
    template <class T, class... Args>
    void Remove(Event<Args...>& event, T* owner, void (T::*handler)(Args...)) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (it->event != &event || !it->matches(owner, &handler)) continue;
            Entry entry = std::move(*it);
            _entries.erase(it);
            if (!entry.lifetime.expired()) entry.remove();
            return;
        }
    }

    template <class T, class... Args>
    bool Contains(Event<Args...>& event, T* owner, void (T::*handler)(Args...)) const {
        for (const Entry& e : _entries)
            if (e.event == &event && !e.lifetime.expired() && e.matches(owner, &handler)) return true;
        return false;
    }

    // Every subscription noted here is removed, most recent first.
    void Clear() {
        std::vector<Entry> entries = std::move(_entries);
        _entries.clear();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (!it->lifetime.expired()) it->remove();
    }

    size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        const void* event = nullptr;
        std::weak_ptr<const void> lifetime;
        std::function<bool(const void* owner, const void* handler)> matches;
        std::function<void()> remove;
    };

    std::vector<Entry> _entries;
};

}  // namespace fw
