#pragma once
// Data assets: designer-made records shared by every consumer (a resource kind, a factory level).
// One file in assets/data holds one asset; the asset database loads it once, caches it by path and
// keeps it as long as the database lives. Consumers hold a Ref and never change the asset; a
// consumer changes tier by pointing at another asset.
//
//   class SourceData : public fw::DataAsset {
//   public:
//       SourceTypes type = SourceTypes::Bronze;
//       fw::SpriteRef sprite;
//       fw::Ref<fw::GameObject> prefab;
//       template <class T> static void Reflect(fw::TypeBuilder<T>& type) {
//           type.Field("type", &SourceData::type).Field("sprite", &SourceData::sprite)
//               .Field("prefab", &SourceData::prefab).Required();
//       }
//   };
//   FW_REGISTER_ASSET(SourceData)         // in SourceData.cpp

#include <string>
#include <type_traits>

#include "platform/object/Object.h"
#include "platform/object/TypeRegistry.h"

namespace fw {

class DataAsset : public Object {
public:
    // The file it was loaded from, relative to the asset folder ("data/bronze.json"); empty for an
    // asset made in code.
    const std::string& path() const { return _path; }

private:
    friend class AssetLoadSession;
    std::string _path;
};

}  // namespace fw

// Registers a data-asset type under its unqualified name. Use once, in the type's .cpp file.
#define FW_REGISTER_ASSET(Type)                                                     \
    static_assert(std::is_base_of_v<::fw::DataAsset, Type>,                         \
                  "FW_REGISTER_ASSET: the type must derive from fw::DataAsset");   \
    namespace {                                                                     \
    [[maybe_unused]] const bool FW_CONCAT(fwRegisteredAsset_, __COUNTER__) =        \
        ::fw::TypeRegistry::RegisterAsset<Type>(::fw::UnqualifiedName(#Type));      \
    }
