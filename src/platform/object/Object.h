#pragma once
// Identity and weak references for everything the engine owns (objects, components, assets).
//
// Every Object takes a slot in one process-wide table when it is constructed and gives it back when it
// is destroyed, bumping the slot's generation. A `Ref<T>` holds only the slot and generation, so a
// reference to something that has been destroyed reads as none, never as a dangling pointer.
// The table is touched from the main loop only.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

namespace fw {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object

    explicit operator bool() const { return generation != 0; }
    bool operator==(const ObjectId&) const = default;
    uint64_t Key() const { return (uint64_t(index) << 32) | generation; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }

    // The live object behind an id, or nullptr when it was destroyed (or never existed).
    static Object* Resolve(ObjectId id);
    // How many objects are alive; for leak checks in tests.
    static size_t LiveCount();

private:
    ObjectId _id;
};

// A weak handle. Reads as none once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _id(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    Ref(T& object) : _id(static_cast<const Object&>(object).Id()) {}
    template <class U>
        requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>)
    Ref(const Ref<U>& other) : _id(other.Id()) {}

    // A reference from a bare id (a loaded file, a clone map); checks the type, so a wrong type reads
    // as none instead of as a wrongly typed object.
    static Ref FromId(ObjectId id) {
        Ref r;
        if (dynamic_cast<T*>(Object::Resolve(id))) r._id = id;
        return r;
    }

    T* Get() const {
        // Refs are only ever built from a T (or checked by FromId), so the static cast is exact.
        return static_cast<T*>(Object::Resolve(_id));
    }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferenced a Ref that reads as none");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    ObjectId Id() const { return _id; }
    void Reset() { _id = {}; }

    // Two references are equal when they name the same live object, or both read as none.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    ObjectId _id;
};

// Typed conversion downwards; none when the target is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
    return Ref<U>::FromId(ref.Id());
}

}  // namespace fw
