#pragma once
// Asset files: the scenes, templates and data assets a level designer edits (formats in
// assets/README.md).
//
//   SceneFile.h        load assets/scenes/NAME.json into a scene (SceneManager uses it)
//   AssetDatabase.h    data assets and templates by path, loaded once and shared
//   DataAsset.h        the base of data-asset types, FW_REGISTER_ASSET
//   AssetRefs.h        SpriteRef and MeshRef fields
//   AssetWriter.h      save scenes, templates and data assets back to JSON
//   AssetValidation.h  check a file without loading it for play (--validate)
//   AssetProblem.h     what is wrong, where: "file:pointer: message"
//   JsonFile.h         reading JSON with size and nesting limits
//   AssetReads.h       hears each file the loader reads, with a hash of its content (touch logs)
//   AssetPath.h        paths that stay inside the asset folder
//   AssetLoading.h     (engine-internal) load sessions and the object builder
//
// Designer fields are described once, in platform/object/TypeRegistry.h.

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/AssetProblem.h"
#include "platform/assets/AssetRefs.h"
#include "platform/assets/AssetValidation.h"
#include "platform/assets/AssetWriter.h"
#include "platform/assets/DataAsset.h"
#include "platform/assets/SceneFile.h"
