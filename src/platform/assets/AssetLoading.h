#pragma once
// Engine-internal: the machinery behind the asset database, the scene loader and the validator.
//
// Every top-level load (a scene, or one asset asked for by code) runs in one AssetLoadSession. What
// the session loads stays its own until Commit, which hands it to the database only when no problem
// was found; otherwise it is all destroyed with the session, so a failed load leaves nothing behind
// and a later attempt reports the same problems again.
//
// Files are loaded in two steps, objects first and fields second, and an asset or template is
// entered in the session before its fields are read. So a data asset that refers back to itself
// through others (an ore template whose item points at its data asset, which names the template as
// its prefab) gets the object already made instead of recursing; only a template that places itself
// (inclusion, not reference) is a cycle, and it is refused.

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/assets/AssetPath.h"
#include "platform/assets/AssetProblem.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"

namespace fw {

// How many asset files may be loaded inside one another (a template that names a data asset that
// names a template...), so that a long chain of files cannot exhaust the stack.
inline constexpr int MaxFileNesting = 64;

class AssetLoadSession {
public:
    // With `useDatabase`, assets the database holds already are taken from it (a game load); a
    // validation looks at the files alone.
    AssetLoadSession(std::filesystem::path root, bool useDatabase);
    ~AssetLoadSession();
    AssetLoadSession(const AssetLoadSession&) = delete;
    AssetLoadSession& operator=(const AssetLoadSession&) = delete;

    const std::filesystem::path& root() const { return _root; }
    AssetProblems& problems() { return _problems; }
    void Problem(const std::string& file, const std::string& pointer, std::string message);

    // The asset or template at a resolved path, loading it when needed (its problems are listed);
    // none when it cannot be made. `document` is the file's content when it is already parsed.
    ObjectId LoadDataAsset(const AssetPath& path, const Json* document = nullptr);
    ObjectId LoadTemplate(const AssetPath& path, const Json* document = nullptr);
    // A parsed file, read once per session (a template placed many times).
    const Json* Document(const AssetPath& path);

    // Hands everything loaded to the database when there were no problems; false otherwise.
    bool Commit();

    int nesting = 0;  // files being loaded inside one another

private:
    struct Loaded {
        std::unique_ptr<Object> asset;
        std::unique_ptr<GameObject> templateRoot;
    };
    ObjectId Cached(const std::string& key) const;
    // The document to load `path` from; none when it is cached already (`cached` is set), failed before,
    // nested too deep or not a file of `kind` (the failure is remembered and reported once).
    const Json* BeginLoad(const AssetPath& path, const Json* document, std::string_view kind,
                          std::initializer_list<std::string_view> keys, ObjectId& cached);

    std::filesystem::path _root;
    bool _useDatabase;
    AssetProblems _problems;
    std::map<std::string, Loaded> _loaded;
    std::set<std::string> _failed;
    std::map<std::string, std::unique_ptr<Json>> _documents;
    std::set<std::string> _unreadable;
};

// Reads the fields of one file: reports to the session under the file's name, and resolves
// {"template": ...} and {"asset": ...}. {"object": ...} is for files with objects (ObjectTreeBuilder).
class AssetFieldReader : public FieldReader {
public:
    AssetFieldReader(AssetLoadSession& session, std::string file) : _session(session), _file(std::move(file)) {}

    ObjectId ResolveReference(const Json& value, const RefTarget& target) override;
    void CheckFilePath(const std::string& path) override;

    const std::string& file() const { return _file; }
    AssetLoadSession& session() { return _session; }

protected:
    void OnProblem(const std::string& pointer, std::string message) override;
    // The object a file id names, or nullptr; files without objects (data assets) say so.
    virtual bool HasObjects() const { return false; }
    virtual GameObject* FindObject(const std::string& id);
    void SetFile(std::string file) { _file = std::move(file); }
    // The component (or transform, or object) of `object` that the reference asks for.
    ObjectId Pick(GameObject& object, const Json& value, const RefTarget& target, const std::string& what);

private:
    AssetLoadSession& _session;
    std::string _file;
};

// Points the reader at where a field's value came from, before its check; an empty name stands for
// the component itself (its type's own check).
using FieldPlacer = std::function<void(const std::string& field)>;

// Reports every required field of a component or asset left empty (and those of its records), at
// the reader's pointer plus the field name (or where `placeField` points for that field), and what the
// types' own checks find; fields in `skip` were reported for their values already.
void ReportUnsetRequired(FieldReader& reader, const TypeInfo& type, const void* owner,
                         const std::unordered_set<std::string>& skip, const FieldPlacer& placeField = {});

// Checks the top-level keys and kind of an asset file (a missing "kind" is taken as `kind`); false
// when the file is of another kind or not an object.
bool CheckAssetFileTop(AssetLoadSession& session, const std::string& file, const Json& document, std::string_view kind,
                       std::initializer_list<std::string_view> keys);

// A scene file built but not yet handed to a scene: its root objects, its layer names and the pairs of
// layers that do not meet.
struct BuiltScene {
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<std::pair<int32_t, std::string>> layerNames;
    std::vector<std::pair<int32_t, int32_t>> ignoredCollisions;
};
BuiltScene BuildScene(AssetLoadSession& session, const Json& document, const std::string& file);

// Layer names a scene file uses: the current names, with the scene's own settings over them.
using LayerTable = std::array<std::string, 32>;
LayerTable CurrentLayerNames();

// Builds object hierarchies from scene and template files: first every object and component of the
// file (templates placed in it included), then every field, then the required checks.
class ObjectTreeBuilder final : public AssetFieldReader {
public:
    // `including`: the templates whose placement led here, to refuse a template that includes itself.
    ObjectTreeBuilder(AssetLoadSession& session, std::string file, std::vector<std::string> including, LayerTable layers);

    // Step 1 for one object node at `pointer` of the builder's file: a detached hierarchy.
    std::unique_ptr<GameObject> Build(const Json& node, const std::string& pointer);
    // Steps 2 and 3: every field, then the required checks.
    void Finish();

protected:
    bool HasObjects() const override { return true; }
    GameObject* FindObject(const std::string& id) override;

private:
    struct Context {
        std::string file;
        std::string scope;  // prefix of the ids of this file's objects: "" or "ore1/"
    };
    struct PendingFields {
        Component* component;
        const TypeInfo* type;
        const Json* fields;
        Context context;
        std::string pointer;
    };

    void Fill(GameObject& object, const Json& node, const std::string& pointer, const Context& context);
    void Place(GameObject& object, const Json& node, const std::string& pointer, const Context& context);
    void ApplyObjectKeys(GameObject& object, const Json& node, const std::string& pointer, const Context& context,
                         bool placement);
    void ApplyTransform(GameObject& object, const Json& value, const std::string& pointer);
    void AddComponents(GameObject& object, const Json& list, const std::string& pointer, const Context& context);
    void ApplyOverrides(GameObject& instance, const Json& list, const std::string& pointer, const Context& outer,
                        const std::string& innerScope);
    void RegisterId(const Json& id, GameObject& object, const std::string& pointer, const Context& context);
    // Points the reader at `pointer` of `file` (for reports and reads that follow).
    void At(const std::string& file, const std::string& pointer);

    LayerTable _layers;
    std::vector<std::string> _including;
    std::string _scope;  // of the fields being read
    std::unordered_map<std::string, GameObject*> _ids;
    std::unordered_map<std::string, std::string> _idPointers;  // where each id was first given
    std::vector<PendingFields> _pending;
    std::vector<PendingFields> _created;  // every component made (fields: none), for the required checks
    int _anonymousPlacements = 0;
};

}  // namespace fw
