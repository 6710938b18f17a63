#include "platform/audio/SoundRef.h"

#include "platform/audio/SoundRecipe.h"

namespace fw {

void FieldTraits<SoundRef>::Load(SoundRef& value, const Json& json, FieldReader& reader) {
    if (json.is_null()) {
        value.path.clear();
        return;
    }
    // The reader reports what is wrong: not a reference, not an asset, no such file, not a recipe.
    if (!reader.ResolveReference(json, RefTargetOf<SoundRecipe>())) return;
    value.path = json["asset"].get<std::string>();
}

}  // namespace fw
