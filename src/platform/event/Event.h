#pragma once
// Multicast events, process-wide when declared `static inline`.
//
// Handlers are an owner object and one of its member functions, matched by identity: Remove(owner,
// &T::Handler) takes out exactly what Add(owner, &T::Handler) put in. Invoke calls a snapshot of the list
// in subscription order; a handler removed during the invocation is not called afterwards if it was not
// yet reached, and an owner destroyed meanwhile is skipped. Raising an event without handlers does
// nothing. Components do not call Add / Remove themselves: they subscribe through their one
// fw::Subscriptions list (Subscriptions.h), which removes exactly what it added.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/object/Object.h"

namespace fw {

template <class... Args>
class Event {
public:
    Event() = default;
    // A copy of a component carries no subscriptions of its original.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    template <class T>
    void Add(T* owner, void (T::*handler)(Args...)) {
        auto entry = std::make_shared<Entry>();
        entry->key = MakeKey(owner, handler);
        entry->call = [owner, handler](Args... args) { (owner->*handler)(args...); };
        _entries.push_back(std::move(entry));
    }

    template <class T>
    void Remove(T* owner, void (T::*handler)(Args...)) {
        const Key key = MakeKey(owner, handler);
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if ((*it)->key == key) {
                (*it)->removed = true;
                _entries.erase(it);
                return;
            }
        }
    }

    template <class T>
    bool Contains(T* owner, void (T::*handler)(Args...)) const {
        const Key key = MakeKey(owner, handler);
        for (auto& e : _entries)
            if (e->key == key) return true;
        return false;
    }

    void Invoke(Args... args) {
        if (_entries.empty()) return;
        const std::vector<std::shared_ptr<Entry>> snapshot = _entries;
        for (const auto& entry : snapshot) {
            if (entry->removed || !Object::Resolve(entry->key.owner)) continue;
            entry->call(args...);
        }
        // Subscriptions of owners that died without unsubscribing can never be called again.
        std::erase_if(_entries, [](const auto& e) { return !Object::Resolve(e->key.owner); });
    }

    size_t Count() const { return _entries.size(); }
    // Expires when this event is destroyed, so that a subscriber's list never reaches into a dead event
    // (one held by a component that went first).
    std::weak_ptr<const void> Lifetime() const { return _lifetime; }
    void Clear() {
        for (auto& e : _entries) e->removed = true;
        _entries.clear();
    }

private:
    // The identity of a subscription: the owner, the handler's bytes and the owner's type.
    struct Key {
        ObjectId owner;
        std::array<unsigned char, 32> handler{};
        std::type_index type = typeid(void);
        bool operator==(const Key&) const = default;
    };

    struct Entry {
        Key key;
        std::function<void(Args...)> call;
        bool removed = false;
    };

    template <class T, class H>
    static Key MakeKey(T* owner, H handler) {
        static_assert(sizeof(H) <= 32, "member function pointer larger than expected");
        Key key;
        key.owner = static_cast<const Object*>(owner)->Id();
        std::memcpy(key.handler.data(), &handler, sizeof(H));
        key.type = typeid(T);
        return key;
    }

    std::vector<std::shared_ptr<Entry>> _entries;
    std::shared_ptr<const void> _lifetime = std::make_shared<char>(0);
};

}  // namespace fw
