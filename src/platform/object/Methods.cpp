/*
 * Keeps a process-wide table from handler names to callers and runs handlers on components by
 * name. Call and Has share one lookup that differs only in whether the handler is run.
 * BoundCall::Check uses it to report bad bindings to a reader, and ActionList::Invoke uses it to
 * fire them.
 */
#include "platform/object/Methods.h"

#include <fmt/format.h>

#include <map>

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"

namespace fw {
namespace {

// Built on first use, because registrations run during static initialisation, in no fixed order
// between source files. Several types may register the same name, hence a multimap.
std::multimap<std::string, Methods::Caller, std::less<>>& callers() {
    static std::multimap<std::string, Methods::Caller, std::less<>> m;
    return m;
}

}  // namespace

void Methods::Add(std::string name, Caller caller) { callers().emplace(std::move(name), std::move(caller)); }

namespace {

// Callers of one name are tried in the order they were registered, and the first whose type fits
// the component ends the search.
bool Dispatch(Component& component, std::string_view name, bool invoke) {
    auto [first, last] = callers().equal_range(name);
    for (auto it = first; it != last; ++it)
        if (it->second(component, invoke)) return true;
    return false;
}

}  // namespace

bool Methods::Call(Component& component, std::string_view name) { return Dispatch(component, name, true); }

bool Methods::Has(Component& component, std::string_view name) { return Dispatch(component, name, false); }

std::string Methods::NameList(Component& component) {
    std::string list;
    std::string_view last;
    for (const auto& [name, caller] : callers()) {
        // Equal names are neighbours in the map, so comparing with the last listed one is enough.
        // A caller of the wrong type does not update it, so a second type's handler of the same
        // name still gets its turn.
        if (name == last || !caller(component, false)) continue;
        if (!list.empty()) list += ", ";
        list += name;
        last = name;
    }
    return list;
}

void BoundCall::Check(const BoundCall& call, FieldReader& reader) {
    Component* component = call.target.Get();
    // A target that reads as none is passed over here; only the handler name is judged.
    if (!component || Methods::Has(*component, call.method)) return;
    const TypeInfo* type = TypeRegistry::Of(*component);
    const std::string handlers = Methods::NameList(*component);
    FieldReader::Scope at(reader, "method");
    reader.Report(fmt::format("{} has no handler '{}' ({})", type ? type->name : "the target", call.method,
                              handlers.empty() ? "it has none" : "handlers: " + handlers));
}

void ActionList::Invoke() const {
    for (const BoundCall& call : calls) {
        Component* target = call.target.Get();
        if (!target) {
            Log::Warning("bound call '{}' has no target", call.method);
            continue;
        }
        if (!Methods::Call(*target, call.method))
            Log::Warning("'{}' has no handler '{}'", target->gameObject().name, call.method);
    }
}

bool ActionList::Calls(std::string_view method) const {
    for (const BoundCall& call : calls)
        if (call.method == method) return true;
    return false;
}

}  // namespace fw
