#pragma once
// References from a designer field to a file that is not a data asset: a sprite, or a mesh. The
// renderer resolves them; the loader only checks that the file exists inside the asset folder.
//
//   fw::SpriteRef sprite;   // "sprites/bronze.png", or "" for none
//   fw::MeshRef mesh;       // "meshes/rock.obj", or a built-in procedural mesh by name: "box", "cone"

#include <string>

#include "platform/object/TypeRegistry.h"

namespace fw {

struct SpriteRef {
    std::string path;  // relative to the asset folder; empty for none
    bool operator==(const SpriteRef&) const = default;
};

struct MeshRef {
    std::string path;  // relative to the asset folder, or the name of a procedural mesh; empty for none
    bool operator==(const MeshRef&) const = default;
    // A name without a folder or an extension names a procedural mesh ("box").
    bool IsProcedural() const { return !path.empty() && path.find_first_of("/.") == std::string::npos; }
};

// Reads a path string (or null, for none) and checks it; shared by both reference types.
void LoadAssetFilePath(std::string& path, const Json& json, FieldReader& reader, bool allowProceduralMesh);

template <>
struct FieldTraits<SpriteRef> {
    static void Load(SpriteRef& value, const Json& json, FieldReader& reader) {
        LoadAssetFilePath(value.path, json, reader, false);
    }
    static Json Save(const SpriteRef& value, FieldWriter&) { return value.path.empty() ? Json(nullptr) : Json(value.path); }
    static bool Equal(const SpriteRef& a, const SpriteRef& b) { return a == b; }
    static bool IsSet(const SpriteRef& value) { return !value.path.empty(); }
};

template <>
struct FieldTraits<MeshRef> {
    static void Load(MeshRef& value, const Json& json, FieldReader& reader) {
        LoadAssetFilePath(value.path, json, reader, true);
    }
    static Json Save(const MeshRef& value, FieldWriter&) { return value.path.empty() ? Json(nullptr) : Json(value.path); }
    static bool Equal(const MeshRef& a, const MeshRef& b) { return a == b; }
    static bool IsSet(const MeshRef& value) { return !value.path.empty(); }
};

}  // namespace fw
