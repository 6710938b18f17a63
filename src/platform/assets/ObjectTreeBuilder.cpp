/*
 * Turns JSON into game object trees in two passes. Build walks a node through Fill, which either
 * applies the object's keys directly or goes through Place, where a template file fills the object
 * first and the placing node's keys and overrides follow. This pass creates objects and components
 * and records ids, but only queues the component fields. Finish then loads the queue in order,
 * once references can find objects built earlier or later, and checks required fields. The queue
 * points into the JSON and at the components, so both must stay alive until Finish returns.
 */
#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

#include "platform/assets/AssetLoading.h"
#include "platform/files/Paths.h"
#include "platform/object/Layers.h"

namespace fw {
namespace {

// Appends one key to a JSON pointer, escaping '~' and '/' so that a key holding them stays a
// single step: the key "a/b~c" under "/root" gives "/root/a~1b~0c".
std::string Child(const std::string& pointer, std::string_view key) {
    std::string out = pointer + '/';
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string Child(const std::string& pointer, size_t index) { return pointer + '/' + std::to_string(index); }

}  // namespace

// Copies the engine's names into a table indexed by layer number, so a load can add a file's own
// names to the copy without touching the engine.
LayerTable CurrentLayerNames() {
    LayerTable names;
    for (int32_t i = 0; i < Layers::Count; ++i) names[size_t(i)] = Layers::LayerToName(i);
    return names;
}

ObjectTreeBuilder::ObjectTreeBuilder(AssetLoadSession& session, std::string file, std::vector<std::string> including,
                                     LayerTable layers)
    : AssetFieldReader(session, std::move(file)), _layers(std::move(layers)), _including(std::move(including)) {}

// Sets file and pointer together, because placing a template moves the reader into another file.
// SetPointer alone is enough only while the file has not changed.
void ObjectTreeBuilder::At(const std::string& file, const std::string& pointer) {
    SetFile(file);
    SetPointer(pointer);
}

// Looks an id up in the scope of the fields being loaded. Finish sets _scope for each queued
// entry, so "socket" means "ore1/socket" inside the placement "ore1". An unknown id gives null.
GameObject* ObjectTreeBuilder::FindObject(const std::string& id) {
    auto it = _ids.find(_scope + id);
    return it == _ids.end() ? nullptr : it->second;
}

// The returned object has its structure but not yet its component fields; those wait for Finish. A
// bad node still gives an object, and the problem is only reported, so the caller must check for
// problems before using the result.
std::unique_ptr<GameObject> ObjectTreeBuilder::Build(const Json& node, const std::string& pointer) {
    auto root = GameObject::CreateDetached("GameObject");
    Fill(*root, node, pointer, {file(), ""});
    return root;
}

// The context carries the file that problems are reported against and the prefix for ids. It is
// passed down rather than stored, so a nested template cannot disturb the one around it.
void ObjectTreeBuilder::Fill(GameObject& object, const Json& node, const std::string& pointer, const Context& context) {
    if (!node.is_object()) {
        At(context.file, pointer);
        AssetFieldReader::Report("expected an object, got " + DescribeJson(node));
        return;
    }
    if (node.contains("template")) Place(object, node, pointer, context);
    else ApplyObjectKeys(object, node, pointer, context, false);
}

// Fills the object from a template, then lays the placing node over it. Each check that fails
// returns before the object is touched, so the placement's own keys are not read either.
void ObjectTreeBuilder::Place(GameObject& object, const Json& node, const std::string& pointer, const Context& context) {
    const Json& written = node["template"];
    At(context.file, Child(pointer, "template"));
    if (!written.is_string()) {
        FieldReader::Report("expected the path of a template file, got " + DescribeJson(written));
        return;
    }
    std::string why;
    std::optional<AssetPath> path = ResolveAssetPath(session().root(), written.get<std::string>(), why);
    if (!path) {
        FieldReader::Report(fmt::format("'{}': {}", written.get<std::string>(), why));
        return;
    }
    if (const std::string notFile = Paths::WhyNotAFile(path->absolute); !notFile.empty()) {
        FieldReader::Report(fmt::format("'{}': {}", written.get<std::string>(), notFile));
        return;
    }
    // _including holds the keys of the templates open at this moment, not of all those used so
    // far. Placing one template twice side by side is therefore fine, while A placing B placing A
    // is refused and reported as "A -> B -> A".
    if (std::find(_including.begin(), _including.end(), path->key) != _including.end()) {
        std::string chain;
        for (const std::string& key : _including) chain += key + " -> ";
        FieldReader::Report(fmt::format("the template includes itself: {}{}", chain, path->key));
        return;
    }
    // The depth is counted in the session, not in this builder, so it also covers whatever else
    // raises the same counter during the load.
    if (session().nesting >= MaxFileNesting) {
        FieldReader::Report(fmt::format("templates are placed inside one another more than {} deep", MaxFileNesting));
        return;
    }
    const Json* document = session().Document(*path);
    if (!document || !CheckAssetFileTop(session(), path->key, *document, "template", {"root"})) return;
    auto root = document->find("root");
    // Reported against the template's own file with an empty pointer, since the key is absent
    // there and not in the placing file.
    if (root == document->end()) {
        session().Problem(path->key, "", "a template needs a \"root\" object");
        return;
    }

    // The template's own ids live under the placement's: "ore1/socket" from the placing file.
    auto id = node.find("id");
    // With an outer scope of "" the id "ore1" gives "ore1/", and a placement inside it with the id
    // "arm" gives "ore1/arm/". A placement without a string id gets a numbered scope such as
    // "#1/", so that two unnamed placements of one template do not report each other's ids as
    // duplicates.
    const std::string innerScope = context.scope +
        (id != node.end() && id->is_string() ? id->get<std::string>() : "#" + std::to_string(++_anonymousPlacements)) + "/";
    // Push and pop must stay paired around Fill, which may come back to Place for templates inside
    // this one. An entry left behind would make a later, harmless placement look like a loop.
    _including.push_back(path->key);
    ++session().nesting;
    Fill(object, *root, "/root", {path->key, innerScope});
    --session().nesting;
    _including.pop_back();

    // The placing node comes second so that its name, tag, layer and transform win over the
    // template's, while its components and children are added to those already there. If the
    // template's root has the id "body", the object is then known both as "ore1/body" and as
    // "ore1".
    ApplyObjectKeys(object, node, pointer, context, true);
    if (auto overrides = node.find("overrides"); overrides != node.end())
        ApplyOverrides(object, *overrides, Child(pointer, "overrides"), context, innerScope);
}

// Records the object under its scoped id, for references and overrides. A refused id leaves the
// object in place but unregistered under that id.
void ObjectTreeBuilder::RegisterId(const Json& id, GameObject& object, const std::string& pointer, const Context& context) {
    At(context.file, pointer);
    if (!id.is_string()) {
        FieldReader::Report("expected an id (a string), got " + DescribeJson(id));
        return;
    }
    const std::string text = id.get<std::string>();
    // '/' separates scopes, so an id "a/b" could not be told from the object "b" inside the
    // placement "a".
    if (text.empty() || text.find('/') != std::string::npos) {
        FieldReader::Report("an id must not be empty and cannot contain '/'");
        return;
    }
    const std::string full = context.scope + text;
    // The first object keeps the id. Uniqueness is per scope: "ore1/socket" and "ore2/socket" can
    // both exist.
    if (auto it = _idPointers.find(full); it != _idPointers.end()) {
        FieldReader::Report(fmt::format("duplicate object id '{}' (first given at {})", text, it->second));
        return;
    }
    _ids[full] = &object;
    _idPointers[full] = pointer;
}

// Applies the keys of one node, whether a plain object or a placement laid over its filled
// template. A bad key is reported and the rest are still read, so one load can show several
// mistakes.
void ObjectTreeBuilder::ApplyObjectKeys(GameObject& object, const Json& node, const std::string& pointer,
                                        const Context& context, bool placement) {
    // An object without a name takes its id as its name. A placement does not, because that would
    // replace the name the template has just given.
    if (!placement && !node.contains("name"))
        if (auto id = node.find("id"); id != node.end() && id->is_string()) object.name = id->get<std::string>();
    for (const auto& [key, value] : node.items()) {
        const std::string at = Child(pointer, key);
        At(context.file, at);
        if (key == "id") {
            RegisterId(value, object, at, context);
        } else if (key == "name" || key == "tag") {
            std::string text;
            // Whether a load failed is told by the problem count going up. The value is read into
            // a local first, so a bad one leaves the object's earlier name or tag as it was.
            const size_t before = ProblemCount();
            FieldTraits<std::string>::Load(text, value, *this);
            if (ProblemCount() == before) (key == "name" ? object.name : object.tag) = std::move(text);
        } else if (key == "layer") {
            if (value.is_string()) {
                auto found = std::find(_layers.begin(), _layers.end(), value.get<std::string>());
                // The empty string is refused separately, because it would otherwise match the
                // first layer whose name is empty.
                if (value.get<std::string>().empty() || found == _layers.end())
                    FieldReader::Report(fmt::format("no layer named '{}'", value.get<std::string>()));
                else object.layer = int32_t(found - _layers.begin());
            } else if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() < Layers::Count) {
                // The range was tested on the 64-bit value, so 4294967296 is refused instead of
                // being narrowed to layer 0.
                object.layer = value.get<int32_t>();
            } else {
                FieldReader::Report("expected a layer name or a number from 0 to 31, got " + DescribeJson(value));
            }
        } else if (key == "active") {
            bool active = true;
            const size_t before = ProblemCount();
            FieldTraits<bool>::Load(active, value, *this);
            if (ProblemCount() == before) object.SetActive(active);
        } else if (key == "transform") {
            ApplyTransform(object, value, at);
        } else if (key == "components") {
            AddComponents(object, value, at, context);
        } else if (key == "children") {
            if (!CheckList(value, *this)) continue;
            // Children share the parent's context, so their ids lie in the same scope however deep
            // they are. Fill may move the reader elsewhere; the At call at the top of the loop
            // brings it back for the next key.
            for (size_t i = 0; i < value.size(); ++i) Fill(object.CreateChild("GameObject"), value[i], Child(at, i), context);
        } else if (key == "template" && placement) {
            // read by Place
        } else if (key == "overrides") {
            // For a placement nothing is done here: Place reads the overrides after all these
            // keys, whatever their order in the file.
            if (!placement) FieldReader::Report("\"overrides\" apply to a placed template only");
        } else {
            FieldReader::Report("unknown key");
        }
    }
}

// Loads straight into the existing transform, so parts that are not written keep their values. A
// placement giving only a position keeps the template's rotation and scale.
void ObjectTreeBuilder::ApplyTransform(GameObject& object, const Json& value, const std::string& pointer) {
    if (!value.is_object()) {
        FieldReader::Report("expected an object with position, rotation and scale, got " + DescribeJson(value));
        return;
    }
    Transform& transform = object.transform();
    for (const auto& [key, v] : value.items()) {
        SetPointer(Child(pointer, key));
        if (key == "position") FieldTraits<glm::vec3>::Load(transform.localPosition, v, *this);
        else if (key == "rotation") FieldTraits<glm::quat>::Load(transform.localRotation, v, *this);
        else if (key == "scale") FieldTraits<glm::vec3>::Load(transform.localScale, v, *this);
        else FieldReader::Report("unknown key (a transform has position, rotation and scale)");
    }
}

// Creates and attaches the components at once but only queues their fields, since a field may
// refer to an object that does not exist yet.
void ObjectTreeBuilder::AddComponents(GameObject& object, const Json& list, const std::string& pointer,
                                      const Context& context) {
    if (!CheckList(list, *this)) return;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string at = Child(pointer, i);
        At(context.file, at);
        if (!entry.is_object()) {
            FieldReader::Report("expected a component ({\"type\": name, \"fields\": {...}}), got " + DescribeJson(entry));
            continue;
        }
        auto typeName = entry.find("type");
        SetPointer(Child(at, "type"));
        if (typeName == entry.end() || !typeName->is_string()) {
            FieldReader::Report("expected the component's type name (a string)");
            continue;
        }
        const std::string name = typeName->get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(name);
        if (!type) {
            FieldReader::Report(name == "Transform" ? "the transform is given by the object's \"transform\" key"
                                                    : fmt::format("unknown component type '{}'", name));
            continue;
        }
        Component& component = object.AttachComponent(type->create());
        // Recorded even when the entry has no "fields" key, so that Finish checks required fields
        // on every component created here. The null stands for having no values of its own.
        _created.push_back({&component, type, nullptr, context, Child(at, "fields")});
        for (const auto& [key, value] : entry.items()) {
            SetPointer(Child(at, key));
            if (key == "type") continue;
            if (key == "fields") {
                // The context goes along with the entry because Finish runs after the walk and
                // needs this file and scope again.
                _pending.push_back({&component, type, &value, context, Child(at, "fields")});
            } else if (key == "enabled") {
                bool enabled = true;
                const size_t before = ProblemCount();
                FieldTraits<bool>::Load(enabled, value, *this);
                // Only a Behaviour has an enabled state. On other types the key itself is the
                // mistake, whatever its value.
                auto* behaviour = dynamic_cast<Behaviour*>(&component);
                if (!behaviour) FieldReader::Report(fmt::format("a {} cannot be disabled", name));
                else if (ProblemCount() == before) behaviour->SetEnabled(enabled);
            } else {
                FieldReader::Report("unknown key (a component has type, enabled and fields)");
            }
        }
    }
}

// Changes components the template has already created; it does not add any. It must run after the
// template is filled, because it looks up ids registered there.
void ObjectTreeBuilder::ApplyOverrides(GameObject& instance, const Json& list, const std::string& pointer,
                                       const Context& outer, const std::string& innerScope) {
    At(outer.file, pointer);
    if (!CheckList(list, *this)) return;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string at = Child(pointer, i);
        At(outer.file, at);
        if (!entry.is_object()) {
            FieldReader::Report("expected an override ({\"object\": id, \"component\": type, \"fields\": {...}}), got " +
                                DescribeJson(entry));
            continue;
        }
        // Without an "object" key the override applies to the placed root itself.
        GameObject* target = &instance;
        if (auto id = entry.find("object"); id != entry.end()) {
            SetPointer(Child(at, "object"));
            // With the scope "ore1/" the id "socket" finds "ore1/socket". An id may also reach
            // into a nested placement, as in "arm/socket". Anything but a string counts as not
            // found.
            auto found = id->is_string() ? _ids.find(innerScope + id->get<std::string>()) : _ids.end();
            if (found == _ids.end()) {
                FieldReader::Report(fmt::format("the template has no object with id {}", id->dump()));
                continue;
            }
            target = found->second;
        }
        auto typeName = entry.find("component");
        SetPointer(Child(at, "component"));
        // Null covers a missing key, a value that is not a string and an unregistered name; the
        // report below tells the missing key from the other two.
        const TypeInfo* type = typeName != entry.end() && typeName->is_string() ? TypeRegistry::Find(typeName->get<std::string>()) : nullptr;
        if (!type) {
            FieldReader::Report(typeName == entry.end() ? "expected the type name of the component to override"
                                                        : fmt::format("unknown component type {}", typeName->dump()));
            continue;
        }
        int32_t index = 0;
        if (auto position = entry.find("index"); position != entry.end()) {
            SetPointer(Child(at, "index"));
            FieldTraits<int32_t>::Load(index, *position, *this);
        }
        Component* component = nullptr;
        int32_t seen = 0;
        // The count rises only on components of the wanted type. For components A, B, B and index
        // 1, A is passed over, the first B compares 0 with 1, and the second B matches.
        for (auto& c : target->components())
            if (TypeRegistry::Of(*c) == type && seen++ == index) component = c.get();
        if (!component) {
            SetPointer(Child(at, "component"));
            FieldReader::Report(fmt::format("the object has no {}{}", type->name, index ? fmt::format(" at index {}", index) : ""));
            continue;
        }
        for (const auto& [key, value] : entry.items()) {
            SetPointer(Child(at, key));
            if (key == "object" || key == "component" || key == "index") continue;
            if (key == "fields") {
                // Queued behind the template's own fields, so its values are loaded later and win.
                // The outer context makes references in an override resolve from the placing file,
                // not from inside the template.
                _pending.push_back({component, type, &value, outer, Child(at, "fields")});
            } else if (key == "enabled") {
                bool enabled = true;
                const size_t before = ProblemCount();
                FieldTraits<bool>::Load(enabled, value, *this);
                auto* behaviour = dynamic_cast<Behaviour*>(component);
                if (!behaviour) FieldReader::Report(fmt::format("a {} cannot be disabled", type->name));
                else if (ProblemCount() == before) behaviour->SetEnabled(enabled);
            } else {
                FieldReader::Report("unknown key (an override has object, component, index, enabled and fields)");
            }
        }
    }
}

void ObjectTreeBuilder::Finish() {
    // Step 2: fields, now that every object a reference can name exists.
    std::unordered_map<const Component*, std::unordered_set<std::string>> failed;
    // Where each field was last written: an override that empties a required field is the place to
    // mend, not the template that had filled it.
    std::unordered_map<const Component*, std::unordered_map<std::string, const PendingFields*>> writers;
    // Queue order decides the result: if a template writes 5 to a field and an override writes 7,
    // both are loaded and 7 remains. Fields that nobody overrides keep the template's value.
    for (const PendingFields& p : _pending) {
        // FindObject reads this during the loads below, so it has to be set before the first field
        // of each entry.
        _scope = p.context.scope;
        At(p.context.file, p.pointer);
        if (!p.fields->is_object()) {
            FieldReader::Report("expected an object of fields, got " + DescribeJson(*p.fields));
            continue;
        }
        void* address = p.type->address(*p.component);
        for (const auto& [key, value] : p.fields->items()) {
            FieldReader::Scope at(*this, key);
            const FieldInfo* field = p.type->FindField(key);
            if (!field) {
                FieldReader::Report(fmt::format("{} has no such field (fields: {})", p.type->name, p.type->FieldNames()));
                continue;
            }
            const size_t before = ProblemCount();
            field->load(address, value, *this);
            // A key stays in the set even if a later entry loads it well.
            if (ProblemCount() != before) failed[p.component].insert(key);
            // Noted for failed loads too, and overwritten by later entries, so the last writer is
            // kept. The stored address stays valid because Finish adds nothing to _pending.
            writers[p.component][key] = &p;
        }
    }
    // Step 3: what is still empty after the template's values and the overrides. A field whose value
    // was wrong is reported once, for being wrong.
    for (const PendingFields& c : _created) {
        At(c.context.file, c.pointer);
        const void* address = c.type->address(*c.component);
        const auto& written = writers[c.component];
        // The callback moves the reader before a report: to the last entry that wrote the field,
        // or to the component's own "fields" position if nothing did.
        ReportUnsetRequired(*this, *c.type, address, failed[c.component], [&](const std::string& field) {
            auto writer = written.find(field);
            if (writer == written.end()) At(c.context.file, c.pointer);
            else At(writer->second->context.file, writer->second->pointer);
        });
    }
}

}  // namespace fw
