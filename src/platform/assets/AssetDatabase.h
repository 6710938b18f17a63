#pragma once
// The shared, read-only assets: data assets and templates, loaded once from their files, cached by
// path and kept until the database is cleared (Engine::Reset clears it). What a file names as
// {"asset": "data/bronze.json"} or {"template": "templates/ore.json"} comes from here.
//
// Paths are relative to the asset folder, Paths::AssetsDir() unless SetRoot says otherwise.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/assets/AssetProblem.h"
#include "platform/assets/DataAsset.h"
#include "platform/object/GameObject.h"

namespace fw {

class AssetDatabase {
public:
    static std::filesystem::path Root();
    // Points the database at another asset folder (tests, tools); forgets every cached asset.
    static void SetRoot(std::filesystem::path root);
    // Back to Paths::AssetsDir(), with nothing cached.
    static void Reset();
    // Destroys every cached asset and template; references to them read as none from then on.
    static void Clear();

    // A data asset by path, loaded on first use; none (with the problems added to `problems`) when the
    // file is wrong or the asset is not a T.
    template <class T>
    static Ref<T> Load(std::string_view path, AssetProblems* problems = nullptr) {
        AssetProblems own;
        AssetProblems& list = problems ? *problems : own;
        Ref<DataAsset> asset = LoadDataAsset(path, &list);
        Ref<T> typed = RefCast<T>(asset);
        if (asset && !typed) AddProblem(list, {std::string(path), "", "the asset is not a " + TypeRegistry::NameOf(typeid(T))});
        return typed;
    }
    static Ref<DataAsset> LoadDataAsset(std::string_view path, AssetProblems* problems = nullptr);
    // A template's root object (detached: it never wakes; Instantiate copies it into the scene).
    static Ref<GameObject> LoadTemplate(std::string_view path, AssetProblems* problems = nullptr);

    // The path of a cached data asset or template root; empty for anything else.
    static std::string PathOf(ObjectId id);
    static size_t CachedCount();
};

}  // namespace fw
