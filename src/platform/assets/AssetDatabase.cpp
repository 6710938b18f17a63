#include "platform/assets/AssetDatabase.h"

#include <fmt/format.h>

#include <map>
#include <optional>

#include "platform/assets/AssetLoading.h"
#include "platform/assets/JsonFile.h"
#include "platform/files/Paths.h"

namespace fw {
namespace {

// Owns one loaded file's object: a data asset or a template root, with the other pointer null. Id
// relies on one of them being set.
struct Entry {
    std::unique_ptr<Object> asset;
    std::unique_ptr<GameObject> templateRoot;

    ObjectId Id() const { return asset ? asset->Id() : templateRoot->Id(); }
};

struct Database {
    Database() {
        // The object table must outlive the cached assets, whose destructors give their slots back:
        // touching it here constructs it first, so it is destroyed last.
        Object::LiveCount();
    }
    // Unset means the default folder, which Root then asks Paths for on every call.
    std::optional<std::filesystem::path> root;
    std::map<std::string, Entry, std::less<>> entries;
};

// Built on first use, so code that runs during static initialization can reach it whatever the
// order of the source files.
Database& database() {
    static Database d;
    return d;
}

// A missing kind and one that is not a string both give an empty string; the caller tells them
// apart with contains.
std::string KindOf(const Json& document) {
    if (!document.is_object()) return "";
    auto it = document.find("kind");
    return it != document.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

// An unknown key is reported but does not fail the check, so the load goes on and can list the
// file's other problems too; the reported key still makes Commit refuse. False is kept for files
// whose content cannot be read as this kind at all.
bool CheckAssetFileTop(AssetLoadSession& session, const std::string& file, const Json& document, std::string_view kind,
                       std::initializer_list<std::string_view> keys) {
    if (!document.is_object()) {
        session.Problem(file, "", "expected a JSON object at the top level, got " + DescribeJson(document));
        return false;
    }
    const std::string found = KindOf(document);
    if (document.contains("kind") && found != kind) {
        session.Problem(file, "/kind", fmt::format("this is a {} file, where a {} file was expected",
                                                   found.empty() ? DescribeJson(document["kind"]) : "\"" + found + "\"", kind));
        return false;
    }
    for (const auto& [key, value] : document.items()) {
        bool known = key == "kind";
        for (std::string_view k : keys) known = known || key == k;
        // Building the pointer from the key escapes it: a key "a/b" is reported as "/a~1b", not as
        // two levels.
        if (!known) session.Problem(file, (Json::json_pointer() / key).to_string(), "unknown key");
    }
    return true;
}

// Session

AssetLoadSession::AssetLoadSession(std::filesystem::path root, bool useDatabase)
    : _root(std::move(root)), _useDatabase(useDatabase) {}

AssetLoadSession::~AssetLoadSession() {
    // Uncommitted: templates first, their components may hold references to assets (weak, but the
    // order keeps destruction the reverse of loading).
    for (auto& [key, loaded] : _loaded) loaded.templateRoot.reset();
    _loaded.clear();
}

void AssetLoadSession::Problem(const std::string& file, const std::string& pointer, std::string message) {
    AddProblem(_problems, {file, pointer, std::move(message)});
}

// The session's own objects come first, which is how a file still being loaded is found by a
// reference back to it.
ObjectId AssetLoadSession::Cached(const std::string& key) const {
    if (auto it = _loaded.find(key); it != _loaded.end())
        return it->second.asset ? it->second.asset->Id() : it->second.templateRoot->Id();
    if (_useDatabase) {
        const Database& d = database();
        if (auto it = d.entries.find(key); it != d.entries.end()) return it->second.Id();
    }
    return {};
}

// The returned pointer stays valid for the session's life, since documents are never dropped
// before it ends. An unreadable file is remembered so that a second reference neither reads it nor
// reports it again.
const Json* AssetLoadSession::Document(const AssetPath& path) {
    if (auto it = _documents.find(path.key); it != _documents.end()) return it->second.get();
    if (_unreadable.contains(path.key)) return nullptr;
    std::optional<Json> read = ReadAssetJson(path.absolute, path.key, _problems);
    if (!read) {
        _unreadable.insert(path.key);
        return nullptr;
    }
    return (_documents[path.key] = std::make_unique<Json>(std::move(*read))).get();
}

// Null has two meanings for the caller: already loaded, with `cached` set, or failed, with
// `cached` empty. Returning `cached` is right for both. The order matters: a file that is loaded
// already must be found before the depth check, or a reference back to it from a deep chain would
// be refused.
const Json* AssetLoadSession::BeginLoad(const AssetPath& path, const Json* document, std::string_view kind,
                                        std::initializer_list<std::string_view> keys, ObjectId& cached) {
    if ((cached = Cached(path.key))) return nullptr;
    if (_failed.contains(path.key)) return nullptr;
    // The counter holds the files whose fields are being read right now, so with 64 of them open
    // the next new file is refused; files loaded one after another do not add up.
    if (nesting >= MaxFileNesting) {
        Problem(path.key, "", fmt::format("asset files refer to one another more than {} deep", MaxFileNesting));
        _failed.insert(path.key);
        return nullptr;
    }
    if (!document) document = Document(path);
    if (!document || !CheckAssetFileTop(*this, path.key, *document, kind, keys)) {
        _failed.insert(path.key);
        return nullptr;
    }
    return document;
}

// Once the type is known the object is always made and its id returned, even if fields turn out
// wrong. The caller can then go on checking references to it, while the listed problems keep it
// out of the database.
ObjectId AssetLoadSession::LoadDataAsset(const AssetPath& path, const Json* document) {
    ObjectId cached;
    document = BeginLoad(path, document, "data", {"type", "fields"}, cached);
    if (!document) return cached;
    const Json& doc = *document;
    const TypeInfo* type = nullptr;
    if (auto it = doc.find("type"); it == doc.end() || !it->is_string()) {
        Problem(path.key, "/type", "expected the name of a data asset type (a string)");
    } else if (!(type = TypeRegistry::FindAsset(it->get<std::string>()))) {
        Problem(path.key, "/type", fmt::format("unknown data asset type '{}'", it->get<std::string>()));
    }
    if (!type) {
        _failed.insert(path.key);
        return {};
    }
    std::unique_ptr<Object> made = type->createAsset();
    static_cast<DataAsset&>(*made)._path = path.key;
    Object& asset = *made;
    // Entered before the fields are read, so a chain of references that leads back here ends at
    // this object. Moving the unique_ptr leaves the object where it is, so `asset` stays valid.
    _loaded[path.key].asset = std::move(made);

    ++nesting;
    AssetFieldReader reader(*this, path.key);
    void* address = type->address(asset);
    // Keys whose value was already reported; the required check skips them, so a field with a bad
    // value is not also called empty.
    std::unordered_set<std::string> failed;
    if (auto it = doc.find("fields"); it != doc.end()) {
        reader.SetPointer("/fields");
        if (!it->is_object()) {
            reader.Report("expected an object of fields, got " + DescribeJson(*it));
        } else {
            for (const auto& [key, value] : it->items()) {
                FieldReader::Scope at(reader, key);
                const FieldInfo* field = type->FindField(key);
                // Loading a field returns no result, so a grown problem count is the sign that it
                // failed.
                const size_t before = reader.ProblemCount();
                if (field) field->load(address, value, reader);
                else reader.Report(fmt::format("{} has no such field (fields: {})", type->name, type->FieldNames()));
                if (reader.ProblemCount() != before) failed.insert(key);
            }
        }
    }
    reader.SetPointer("/fields");
    ReportUnsetRequired(reader, *type, address, failed);
    --nesting;
    return asset.Id();
}

// Works in two passes: Build makes the whole object tree, Finish reads the fields and runs the
// required checks. The tree has to be in the session between the two.
ObjectId AssetLoadSession::LoadTemplate(const AssetPath& path, const Json* document) {
    ObjectId cached;
    document = BeginLoad(path, document, "template", {"root"}, cached);
    if (!document) return cached;
    auto root = document->find("root");
    if (root == document->end()) {
        Problem(path.key, "", "a template needs a \"root\" object");
        _failed.insert(path.key);
        return {};
    }
    ++nesting;
    // The list of including templates starts with this file itself, so placing the template inside
    // itself is caught at the first level.
    ObjectTreeBuilder builder(*this, path.key, {path.key}, CurrentLayerNames());
    std::unique_ptr<GameObject> made = builder.Build(*root, "/root");
    const ObjectId id = made->Id();
    // Entered before its fields are read: a reference back to this template finds it.
    _loaded[path.key].templateRoot = std::move(made);
    builder.Finish();
    --nesting;
    return id;
}

// All or nothing: one problem in any file the session touched keeps every object out of the
// database. Without the database the objects are destroyed here even on success, so ids handed out
// by such a session resolve to nothing afterwards.
bool AssetLoadSession::Commit() {
    if (!_problems.empty()) return false;
    if (_useDatabase) {
        Database& d = database();
        for (auto& [key, loaded] : _loaded) {
            Entry& entry = d.entries[key];
            entry.asset = std::move(loaded.asset);
            entry.templateRoot = std::move(loaded.templateRoot);
        }
    }
    _loaded.clear();
    return true;
}

// Field reader

void AssetFieldReader::OnProblem(const std::string& pointer, std::string message) {
    _session.Problem(_file, pointer, std::move(message));
}

GameObject* AssetFieldReader::FindObject(const std::string&) { return nullptr; }

// Checks that the path resolves inside the asset rules and names a file; the content is not opened
// as an asset.
void AssetFieldReader::CheckFilePath(const std::string& path) {
    std::string why;
    std::optional<AssetPath> resolved = ResolveAssetPath(_session.root(), path, why);
    if (!resolved) Report(fmt::format("'{}': {}", path, why));
    else if (const std::string notFile = Paths::WhyNotAFile(resolved->absolute); !notFile.empty())
        Report(fmt::format("'{}': {}", path, notFile));
}

// Narrows an object to what the field can hold. GameObject and Transform fields are answered at
// once; a component field searches the object's components, by named type or by what the field
// accepts, and `index` picks among the matches, counting from 0.
ObjectId AssetFieldReader::Pick(GameObject& object, const Json& value, const RefTarget& target, const std::string& what) {
    const std::string wanted = TypeRegistry::NameOf(target.type);
    auto component = value.find("component");
    auto index = value.find("index");
    if (target.kind != RefTarget::Kind::Component && (component != value.end() || index != value.end())) {
        Report(fmt::format("a {} reference takes no \"component\" or \"index\"", wanted));
        return {};
    }
    if (target.kind == RefTarget::Kind::GameObject) return object.Id();
    if (target.kind == RefTarget::Kind::Transform) return object.transform().Id();

    int32_t position = 0;
    if (index != value.end()) {
        FieldReader::Scope at(*this, "index");
        const size_t before = ProblemCount();
        FieldTraits<int32_t>::Load(position, *index, *this);
        if (ProblemCount() != before) return {};
        if (position < 0) {
            Report("expected an index of 0 or more");
            return {};
        }
    }
    if (component == value.end()) {
        // Without a type name: the first component that fits the field, as GetComponent finds it.
        int32_t seen = 0;
        // The counter moves only for components that fit, because the test before it
        // short-circuits. With index 1 the first fit compares 0 and is passed over, and the second
        // compares 1 and is returned.
        for (auto& c : object.components())
            if (target.accepts(c.get()) && seen++ == position) return c->Id();
        Report(fmt::format("{} has no {}{}", what, wanted, position ? fmt::format(" at index {}", position) : ""));
        return {};
    }
    FieldReader::Scope at(*this, "component");
    if (!component->is_string()) {
        Report("expected a component type name, got " + DescribeJson(*component));
        return {};
    }
    const std::string name = component->get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(name);
    if (!type) {
        Report(fmt::format("unknown component type '{}'", name));
        return {};
    }
    int32_t seen = 0;
    for (auto& c : object.components()) {
        // With a name, the index counts components of exactly that type; a component of a derived
        // type is neither matched nor counted.
        if (TypeRegistry::Of(*c) != type || seen++ != position) continue;
        if (!target.accepts(c.get())) {
            Report(fmt::format("a {} is not a {}", name, wanted));
            return {};
        }
        return c->Id();
    }
    Report(fmt::format("{} has no {}{}", what, name, position ? fmt::format(" at index {}", position) : ""));
    return {};
}

// Goes from form to content: the keys first, then the path or id, and last the object itself. Each
// failure reports one problem and returns none, as null does without a report.
ObjectId AssetFieldReader::ResolveReference(const Json& value, const RefTarget& target) {
    static const char* const form = "expected a reference ({\"object\": id}, {\"template\": path} or {\"asset\": path}) or null";
    if (value.is_null()) return {};
    if (!value.is_object()) {
        Report(fmt::format("{}, got {}", form, DescribeJson(value)));
        return {};
    }
    // Exactly one of the three naming keys may appear: {"object": "a", "template": "b"} counts 2
    // and is refused, and {"index": 1} alone counts 0.
    int kinds = 0;
    for (const auto& [key, v] : value.items()) {
        if (key == "object" || key == "template" || key == "asset") ++kinds;
        else if (key != "component" && key != "index") {
            FieldReader::Scope at(*this, key);
            Report("unknown key in a reference");
            return {};
        }
    }
    if (kinds != 1) {
        Report(std::string(form) + (kinds ? "; give only one of them" : ""));
        return {};
    }
    const std::string key = value.contains("object") ? "object" : value.contains("template") ? "template" : "asset";
    const Json& name = value[key];
    {
        FieldReader::Scope at(*this, key);
        if (!name.is_string()) {
            Report("expected a string, got " + DescribeJson(name));
            return {};
        }
    }
    const std::string text = name.get<std::string>();
    const bool wantsAsset = target.kind == RefTarget::Kind::Asset;
    const std::string wanted = TypeRegistry::NameOf(target.type);

    if (key == "object") {
        GameObject* object = nullptr;
        {
            FieldReader::Scope at(*this, key);
            if (!HasObjects()) {
                Report("a data asset has no objects to refer to; use {\"template\": path} or {\"asset\": path}");
                return {};
            }
            if (wantsAsset) {
                Report(fmt::format("a {} field takes {{\"asset\": path}}", wanted));
                return {};
            }
            object = FindObject(text);
            if (!object) {
                Report(fmt::format("no object with id '{}' in this file", text));
                return {};
            }
        }
        return Pick(*object, value, target, fmt::format("object '{}'", text));
    }

    std::string why;
    std::optional<AssetPath> path;
    {
        // The scope puts these reports on the key itself, and closes before Pick, whose reports
        // belong to the whole reference or to its "component" and "index". The kind of field is
        // compared first, so a mismatched reference never causes a file to be loaded.
        FieldReader::Scope at(*this, key);
        if (key == "template" && wantsAsset) {
            Report(fmt::format("a {} field takes {{\"asset\": path}}, not a template", wanted));
            return {};
        }
        if (key == "asset" && !wantsAsset) {
            Report(fmt::format("a {} field cannot hold a data asset", wanted));
            return {};
        }
        path = ResolveAssetPath(_session.root(), text, why);
        if (!path) {
            Report(fmt::format("'{}': {}", text, why));
            return {};
        }
        if (const std::string notFile = Paths::WhyNotAFile(path->absolute); !notFile.empty()) {
            Report(fmt::format("'{}': {}", text, notFile));
            return {};
        }
    }
    if (key == "asset") {
        const ObjectId id = _session.LoadDataAsset(*path);
        if (!id) return {};  // the asset's own problems are listed under its file
        // The asset itself loaded well enough to exist, so a wrong type is the fault of this
        // reference and is reported in the referring file.
        if (!target.accepts(Object::Resolve(id))) {
            const TypeInfo* type = TypeRegistry::OfObject(*Object::Resolve(id));
            FieldReader::Scope at(*this, key);
            Report(fmt::format("'{}' is a {}, not a {}", text, type ? type->name : "data asset", wanted));
            return {};
        }
        return id;
    }
    const ObjectId rootId = _session.LoadTemplate(*path);
    auto* root = dynamic_cast<GameObject*>(Object::Resolve(rootId));
    // A template that could not be made has listed its reasons already, so nothing is added here.
    if (!root) return {};
    return Pick(*root, value, target, fmt::format("template '{}'", text));
}

// Works on the finished object rather than the JSON, so a field left out of the file is checked as
// well as one given an empty value. A skipped field misses both its own check and that of its
// records, but the type's check still runs over the whole owner.
void ReportUnsetRequired(FieldReader& reader, const TypeInfo& type, const void* owner,
                         const std::unordered_set<std::string>& skip, const FieldPlacer& placeField) {
    for (const FieldInfo& field : type.fields) {
        if (skip.contains(field.name)) continue;
        // Must come before the scope, which adds the field's name to wherever the reader points at
        // that moment.
        if (placeField) placeField(field.name);
        FieldReader::Scope at(reader, field.name);
        if (field.required && field.checkEmpty) field.checkEmpty(owner, reader);
        if (field.checkRecords) field.checkRecords(owner, reader);
    }
    if (placeField) placeField({});
    if (type.check) type.check(owner, reader);
}

// Database

std::filesystem::path AssetDatabase::Root() {
    Database& d = database();
    return d.root ? *d.root : Paths::AssetsDir();
}

// Cached entries are keyed by path within the folder, so they have to go first: the same key under
// the new root would name a different file.
void AssetDatabase::SetRoot(std::filesystem::path root) {
    Clear();
    database().root = std::move(root);
}

void AssetDatabase::Reset() {
    Clear();
    database().root.reset();
}

// Template roots go before data assets, the same order the session uses, because their components
// may refer to those assets.
void AssetDatabase::Clear() {
    Database& d = database();
    for (auto& [key, entry] : d.entries) entry.templateRoot.reset();
    d.entries.clear();
}

namespace {

// Problems are copied out before Commit and whatever its outcome, since the session's list dies
// with it. The id is passed on only after a successful Commit; otherwise the object it names is
// destroyed on return. A path that does not resolve is listed under the text the caller gave, as
// there is no key for it.
template <class Load>
ObjectId LoadTopLevel(std::string_view path, AssetProblems* problems, Load load) {
    AssetLoadSession session(AssetDatabase::Root(), true);
    std::string why;
    std::optional<AssetPath> resolved = ResolveAssetPath(session.root(), path, why);
    ObjectId id;
    if (!resolved) session.Problem(std::string(path), "", why);
    else id = load(session, *resolved);
    if (problems)
        for (const AssetProblem& p : session.problems()) AddProblem(*problems, p);
    return session.Commit() ? id : ObjectId{};
}

}  // namespace

Ref<DataAsset> AssetDatabase::LoadDataAsset(std::string_view path, AssetProblems* problems) {
    return Ref<DataAsset>::FromId(LoadTopLevel(path, problems, [](AssetLoadSession& s, const AssetPath& p) { return s.LoadDataAsset(p); }));
}

Ref<GameObject> AssetDatabase::LoadTemplate(std::string_view path, AssetProblems* problems) {
    return Ref<GameObject>::FromId(LoadTopLevel(path, problems, [](AssetLoadSession& s, const AssetPath& p) { return s.LoadTemplate(p); }));
}

// Searches every entry, so the cost grows with the cache. A component or child inside a template
// is not found, as entries are compared by their root's id.
std::string AssetDatabase::PathOf(ObjectId id) {
    if (!id) return "";
    for (const auto& [key, entry] : database().entries)
        if (entry.Id() == id) return key;
    return "";
}

size_t AssetDatabase::CachedCount() { return database().entries.size(); }

}  // namespace fw
