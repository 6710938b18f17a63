#pragma once
// References from a designer field to a file that is not a data asset: a sprite, or a mesh. The
// renderer resolves them; the loader only checks that the file exists inside the asset folder.
//
//   fw::SpriteRef sprite;   // "sprites/bronze.png", a built-in sprite by name: "circle", or "" for none
//   fw::MeshRef mesh;       // "meshes/rock.obj", or a built-in procedural mesh by name: "box", "cone"

#include <string>

#include "platform/object/TypeRegistry.h"

namespace fw {

struct SpriteRef {
    std::string path;  // relative to the asset folder, or the name of a built-in sprite; empty for none
    bool operator==(const SpriteRef&) const = default;
    // A name without a folder or an extension names a built-in sprite ("ring"), drawn in code.
    bool IsBuiltIn() const { return !path.empty() && path.find_first_of("/.") == std::string::npos; }
};

struct MeshRef {
    std::string path;  // relative to the asset folder, or the name of a procedural mesh; empty for none
    bool operator==(const MeshRef&) const = default;
    // A name without a folder or an extension names a procedural mesh ("box").
    bool IsProcedural() const { return !path.empty() && path.find_first_of("/.") == std::string::npos; }
};

// Reads a path string (or null, for none) and checks it; shared by both reference types, which differ in
// the built-in names they allow.
enum class BuiltInNames { Meshes, Sprites };
void LoadAssetFilePath(std::string& path, const Json& json, FieldReader& reader, BuiltInNames builtIns);

template <>
struct FieldTraits<SpriteRef> {
    static void Load(SpriteRef& value, const Json& json, FieldReader& reader) {
        LoadAssetFilePath(value.path, json, reader, BuiltInNames::Sprites);
    }
    static Json Save(const SpriteRef& value, FieldWriter&) { return value.path.empty() ? Json(nullptr) : Json(value.path); }
    static bool Equal(const SpriteRef& a, const SpriteRef& b) { return a == b; }
    static bool IsSet(const SpriteRef& value) { return !value.path.empty(); }
};

template <>
struct FieldTraits<MeshRef> {
    static void Load(MeshRef& value, const Json& json, FieldReader& reader) {
        LoadAssetFilePath(value.path, json, reader, BuiltInNames::Meshes);
    }
    static Json Save(const MeshRef& value, FieldWriter&) { return value.path.empty() ? Json(nullptr) : Json(value.path); }
    static bool Equal(const MeshRef& a, const MeshRef& b) { return a == b; }
    static bool IsSet(const MeshRef& value) { return !value.path.empty(); }
};

}  // namespace fw
