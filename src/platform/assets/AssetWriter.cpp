/*
 * Turns live scenes, templates and data assets into JSON, leaving out component and asset fields
 * that match a newly created instance. Each save has its own Writer. For scenes and templates,
 * Name first walks the hierarchy to hand out ids, then WriteObject walks it again to build the
 * JSON, and field save functions receive the Writer so that references can go through
 * SaveReference. Naming must finish first, because a reference may point to an object that is
 * written later. A data asset has no hierarchy, so its references can only become paths or null.
 */
#include "platform/assets/AssetWriter.h"

#include <unordered_map>
#include <unordered_set>

#include "platform/assets/AssetDatabase.h"
#include "platform/log/Log.h"
#include "platform/object/Layers.h"

namespace fw {
namespace {

class Writer final : public FieldWriter {
public:
    // Gives every object of the hierarchies an id, before any reference is written.
    void Name(const GameObject& object) {
        std::string base = object.name.empty() ? "object" : object.name;
        for (char& c : base)
            if (c == '/') c = '_';
        std::string id = base;
        // Three objects called "ore" become "ore", "ore-2" and "ore-3". Each candidate is tested
        // against all ids so far, so if an object really named "ore-2" came first, the second
        // "ore" moves on to "ore-3".
        for (int n = 2; _used.contains(id); ++n) id = base + "-" + std::to_string(n);
        _used.insert(id);
        _ids[object.Id().Key()] = id;
        for (auto& child : object.children()) Name(*child);
    }

    Json SaveReference(ObjectId id, const RefTarget& target) override {
        fw::Object* object = fw::Object::Resolve(id);
        if (!object) return nullptr;
        if (auto* asset = dynamic_cast<DataAsset*>(object)) {
            // An asset made in code has no path for a file to name, so the reference is lost as
            // null.
            if (asset->path().empty()) return nullptr;
            return {{"asset", asset->path()}};
        }
        const GameObject* owner = dynamic_cast<GameObject*>(object);
        auto* component = dynamic_cast<Component*>(object);
        // A component has no id of its own: it is written as its owner's reference, with the type
        // and index added below when the field wants a component.
        if (component) owner = &component->gameObject();
        if (!owner) return nullptr;
        Json out = Base(*owner);
        if (out.is_null()) return out;
        if (component && target.kind == RefTarget::Kind::Component) {
            if (const TypeInfo* type = TypeRegistry::Of(*component)) {
                // Counts only the earlier components of the same type. On an object with
                // Transform, A, B, A, the last A has index 1; index 0 is left out of the file.
                int32_t index = 0;
                for (auto& c : owner->components()) {
                    if (c.get() == component) break;
                    if (TypeRegistry::Of(*c) == type) ++index;
                }
                out["component"] = type->name;
                if (index > 0) out["index"] = index;
            }
        }
        return out;
    }

    Json WriteObject(const GameObject& object) {
        Json out = Json::object();
        // Needs Name to have visited this object: operator[] would otherwise insert an empty id
        // and write it.
        out["id"] = _ids[object.Id().Key()];
        out["name"] = object.name;
        if (object.tag != "Untagged") out["tag"] = object.tag;
        if (object.layer != 0) {
            const std::string& layerName = Layers::LayerToName(object.layer);
            // Falls back to the number when the layer has no name.
            out["layer"] = layerName.empty() ? Json(object.layer) : Json(layerName);
        }
        if (!object.activeSelf()) out["active"] = false;
        const Transform& t = object.transform();
        Json transform = Json::object();
        if (t.localPosition != glm::vec3(0.0f)) transform["position"] = FieldTraits<glm::vec3>::Save(t.localPosition, *this);
        // glm's quaternion constructor takes w first, so this is the identity rotation. The
        // comparisons are exact, so even a tiny rounding difference gets written.
        if (t.localRotation != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) transform["rotation"] = FieldTraits<glm::quat>::Save(t.localRotation, *this);
        if (t.localScale != glm::vec3(1.0f)) transform["scale"] = FieldTraits<glm::vec3>::Save(t.localScale, *this);
        if (!transform.empty()) out["transform"] = std::move(transform);

        Json components = Json::array();
        const auto& all = object.components();
        for (size_t i = 1; i < all.size(); ++i) {  // [0] is the transform, written above
            const Component& c = *all[i];
            const TypeInfo* type = TypeRegistry::Of(c);
            if (!type) {
                Log::Warning("'{}': a component of an unregistered type is not saved", object.name);
                continue;
            }
            // The entry is kept even when nothing differs from the defaults, since the type alone
            // records that the component is there.
            Json entry = {{"type", type->name}};
            if (auto* behaviour = dynamic_cast<const Behaviour*>(&c); behaviour && !behaviour->enabled()) entry["enabled"] = false;
            // Supplies the default values to compare with. It must stay alive through the Fields
            // call, which reads it through a raw pointer.
            const std::unique_ptr<Component> fresh = type->create();
            Json fields = Fields(*type, type->Address(c), type->Address(*fresh));
            if (!fields.empty()) entry["fields"] = std::move(fields);
            components.push_back(std::move(entry));
        }
        if (!components.empty()) out["components"] = std::move(components);

        Json children = Json::array();
        for (auto& child : object.children()) children.push_back(WriteObject(*child));
        if (!children.empty()) out["children"] = std::move(children);
        return out;
    }

    // Both pointers are untyped and must come from `type.Address`, so that each field's functions
    // find the member where they expect it. `defaults` is only compared, never written out.
    Json Fields(const TypeInfo& type, const void* value, const void* defaults) {
        Json out = Json::object();
        for (const FieldInfo& field : type.fields)
            if (!field.equal(value, defaults)) out[field.name] = field.save(value, *this);
        return out;
    }

private:
    Json Base(const GameObject& owner) {
        // Ids of this save come before the database, so a reference inside the hierarchy being
        // saved stays an object id even if the database knows that object by a path.
        if (auto it = _ids.find(owner.Id().Key()); it != _ids.end()) return {{"object", it->second}};
        const std::string path = AssetDatabase::PathOf(owner.Id());
        if (!path.empty()) return {{"template", path}};
        return nullptr;
    }

    // Keyed by object id rather than address; filled by Name and read for both objects and
    // references.
    std::unordered_map<uint64_t, std::string> _ids;
    // Holds the same ids for the uniqueness test, which `_ids` could not answer without a search
    // through its values.
    std::unordered_set<std::string> _used;
};

}  // namespace

namespace {

// A layer as a file names it: by its name when it has one.
Json Layer(int32_t layer) {
    const std::string& name = Layers::LayerToName(layer);
    return name.empty() ? Json(layer) : Json(name);
}

}  // namespace

Json SaveScene(const Scene& scene) {
    Writer writer;
    for (auto& root : scene.roots()) writer.Name(*root);
    Json out = {{"kind", "scene"}};
    Json layers = Json::object();
    // Names are keyed by layer number as text, and unnamed layers are skipped.
    for (int32_t i = 0; i < Layers::Count; ++i)
        if (!Layers::LayerToName(i).empty()) layers[std::to_string(i)] = Layers::LayerToName(i);
    Json ignored = Json::array();
    // Starting `b` at `a` lists each pair once, including a layer with itself: (2, 5) is visited,
    // (5, 2) is not.
    for (int32_t a = 0; a < Layers::Count; ++a)
        for (int32_t b = a; b < Layers::Count; ++b)
            if (Layers::GetIgnoreCollision(a, b)) ignored.push_back(Json::array({Layer(a), Layer(b)}));
    // These settings come from the shared Layers state at the time of saving, not from `scene`.
    // "layers" is written even when it is empty.
    out["settings"] = {{"layers", std::move(layers)}};
    if (!ignored.empty()) out["settings"]["ignoreCollisions"] = std::move(ignored);
    Json objects = Json::array();
    for (auto& root : scene.roots()) objects.push_back(writer.WriteObject(*root));
    out["objects"] = std::move(objects);
    return out;
}

Json SaveTemplate(const GameObject& root) {
    Writer writer;
    // Only this hierarchy gets ids, so a reference to an object outside it becomes a template path
    // or null.
    writer.Name(root);
    return {{"kind", "template"}, {"root", writer.WriteObject(root)}};
}

Json SaveDataAsset(const DataAsset& asset) {
    Writer writer;
    const TypeInfo* type = TypeRegistry::OfObject(asset);
    // Without a registered type there is no type name or field list to write, so the whole result
    // is null.
    if (!type) return nullptr;
    // The blank asset plays the part that `fresh` plays for components: its values decide which
    // fields are left out.
    const std::unique_ptr<Object> fresh = type->createAsset();
    Json out = {{"kind", "data"}, {"type", type->name}};
    Json fields = writer.Fields(*type, type->Address(asset), type->Address(*fresh));
    if (!fields.empty()) out["fields"] = std::move(fields);
    return out;
}

}  // namespace fw
