#pragma once
// Operations of components that data can name: a button's bound calls, animation events. A type
// registers the handlers a designer may bind, next to its declaration:
//
//   FW_REGISTER_METHOD(GameManager, StartGame)      // in GameManager.cpp
//
// Binding by name is resolved against the component's dynamic type, so a handler registered on a base
// class is found on every derived one.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

namespace fw {

class Methods {
public:
    // Calls the handler when `invoke` is set; false when the component is not of the handler's type.
    using Caller = std::function<bool(Component&, bool invoke)>;

    template <class T>
    static bool Register(std::string_view name, void (T::*method)()) {
        Add(std::string(name), [method](Component& c, bool invoke) {
            T* t = dynamic_cast<T*>(&c);
            if (!t) return false;
            if (invoke) (t->*method)();
            return true;
        });
        return true;
    }

    // Calls the named handler on `component`; false when its type has no handler of that name.
    static bool Call(Component& component, std::string_view name);
    static bool Has(Component& component, std::string_view name);
    // The handlers `component`'s type has, in name order: "LoseGame, StartGame, WinGame" (for messages).
    static std::string NameList(Component& component);

private:
    static void Add(std::string name, Caller caller);
};

// A designer-bound call: a component and the name of one of its registered handlers. A file that binds
// a call without a target, or to a handler its target does not have, is refused when it loads.
struct BoundCall {
    Ref<Component> target;
    std::string method;

    template <class T>
    static void Reflect(TypeBuilder<T>& type) {
        type.Field("target", &BoundCall::target).Required().Field("method", &BoundCall::method);
    }
    static void Check(const BoundCall& call, FieldReader& reader);
};

// The calls a control makes when it fires, in order. A call whose target is gone or has no such
// handler is reported and skipped.
struct ActionList {
    std::vector<BoundCall> calls;

    void Invoke() const;
    bool Calls(std::string_view method) const;

    template <class T>
    static void Reflect(TypeBuilder<T>& type) {
        type.Field("calls", &ActionList::calls);
    }
};

}  // namespace fw

#define FW_REGISTER_METHOD(Type, Name)                                              \
    namespace {                                                                     \
    [[maybe_unused]] const bool FW_CONCAT(fwMethod_, __COUNTER__) =                 \
        ::fw::Methods::Register<Type>(#Name, &Type::Name);                          \
    }
