#pragma once
// Writing scenes, templates and data assets back to their file form, through the same field
// descriptions that load them: load -> save -> load gives the same fields.
//
// Fields equal to a new object's values are left out. Every object gets an id (from its name) so that
// references between them can be written; a reference to a cached template or data asset is written
// as its path. What a file cannot name (an object of another scene, a component of an unregistered
// type) is written as null, and an unregistered component is left out with a warning. Placed
// templates are written out as their objects.

#include "platform/assets/DataAsset.h"
#include "platform/object/Scene.h"
#include "platform/object/TypeRegistry.h"

namespace fw {

Json SaveScene(const Scene& scene);
Json SaveTemplate(const GameObject& root);
Json SaveDataAsset(const DataAsset& asset);

}  // namespace fw
