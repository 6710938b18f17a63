#include "platform/assets/AssetRefs.h"

#include <fmt/format.h>

#include "platform/render/Mesh.h"
#include "platform/render/Sprites.h"

namespace fw {

void LoadAssetFilePath(std::string& path, const Json& json, FieldReader& reader, BuiltInNames builtIns) {
    if (json.is_null()) {
        path.clear();
        return;
    }
    if (!json.is_string()) {
        reader.Report("expected a path in the asset folder (a string) or null, got " + DescribeJson(json));
        return;
    }
    std::string read = json.get<std::string>();
    // The temporary MeshRef applies the same naming rule as the field: "box" must be a built-in
    // mesh, while "box.obj" falls through to the file check.
    if (builtIns == BuiltInNames::Meshes && MeshRef{read}.IsProcedural()) {
        if (!Mesh::Find(read)) {
            std::string names;
            for (const std::string& name : Mesh::Names()) names += (names.empty() ? "" : ", ") + name;
            reader.Report(fmt::format("no built-in mesh named '{}' (built-in: {})", read, names));
            return;
        }
    } else if (builtIns == BuiltInNames::Sprites && SpriteRef{read}.IsBuiltIn()) {
        if (!Sprites::IsBuiltIn(read)) {
            reader.Report(fmt::format("no built-in sprite named '{}' (built-in: {})", read, Sprites::BuiltInNames()));
            return;
        }
    } else if (!read.empty()) {
        // The reader may already hold problems from other fields, so only a change in the count
        // means this path failed.
        const size_t before = reader.ProblemCount();
        reader.CheckFilePath(read);
        if (reader.ProblemCount() != before) return;
    }
    path = std::move(read);
}

}  // namespace fw
