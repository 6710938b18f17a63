#pragma once
// A designer field that names a sound: the path of its recipe in the asset folder, written as a data
// asset reference, {"asset": "sounds/mine_hit.json"}, or null for none. Loading a file that names one
// loads and checks the recipe (its problems are reported under its own file); the sound itself is
// rendered the first time it plays (platform/audio/Audio.h).
//
// Unlike a Ref, it can be given a default in code, so a component names its usual sound and the
// templates list it without it counting as a change to the component.

#include <string>

#include "platform/object/TypeRegistry.h"

namespace fw {

struct SoundRef {
    std::string path;  // relative to the asset folder; empty for none
    bool operator==(const SoundRef&) const = default;
};

template <>
struct FieldTraits<SoundRef> {
    static void Load(SoundRef& value, const Json& json, FieldReader& reader);
    static Json Save(const SoundRef& value, FieldWriter&) {
        return value.path.empty() ? Json(nullptr) : Json{{"asset", value.path}};
    }
    static bool Equal(const SoundRef& a, const SoundRef& b) { return a == b; }
    static bool IsSet(const SoundRef& value) { return !value.path.empty(); }
};

}  // namespace fw
