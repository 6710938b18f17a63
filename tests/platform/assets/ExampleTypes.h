/*
 * Declares small types that between them cover the kinds of field an asset file can set. Each
 * struct or class has a Reflect function that ties a JSON key to a member, and member initialisers
 * supply the value when a file leaves the key out. Required() applies to the field named just
 * before it in the chain. Metal and Requirement are shared by several types, so a change to either
 * reaches the messages expected for all of them.
 */
#pragma once
// Component and data-asset types that the example files in tests/platform/assets/examples use; registered only in
// the test programs (ExampleTypes.cpp).

#include <string>
#include <vector>

#include "platform/assets/AssetRefs.h"
#include "platform/assets/DataAsset.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"

namespace example {

enum class Metal : int32_t { Bronze = 0, Silver = 1, Platinum = 2 };
// The names listed here are what a file may write and what an error lists, in this order. A number
// is accepted only if it is a declared value: 7 is refused.
FW_ENUM(Metal, Bronze, Silver, Platinum)

enum class Flags : int32_t { None = 0, A = 1, B = 2 };  // no names: read and written as integers

// A record held by value in lists. Its rules apply to each entry, so an empty list is fine, while
// an entry {"amount": 2} is refused for its missing sprite.
struct Requirement {
    Metal metal = Metal::Bronze;
    int32_t amount = 10;
    fw::SpriteRef sprite;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("metal", &Requirement::metal).Field("amount", &Requirement::amount).Field("sprite", &Requirement::sprite).Required();
    }
};

class ExampleOreData : public fw::DataAsset {
public:
    Metal type = Metal::Bronze;
    fw::SpriteRef sprite;
    fw::Ref<fw::GameObject> prefab;
    glm::vec3 stackRotation{0.0f};
    glm::vec3 stackScale{1.0f};

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        // Only prefab is required; the call follows that field in the chain and does not reach the
        // two after it.
        type.Field("type", &ExampleOreData::type)
            .Field("sprite", &ExampleOreData::sprite)
            .Field("prefab", &ExampleOreData::prefab).Required()
            .Field("stackRotation", &ExampleOreData::stackRotation)
            .Field("stackScale", &ExampleOreData::stackScale);
    }
};

class ExampleLevelData : public fw::DataAsset {
public:
    int32_t capacity = 0;
    float interval = 0.0f;
    bool isUpgradable = true;
    fw::Ref<ExampleOreData> input;
    // Refers to its own type, so levels can form a chain. It is not required, which lets the last
    // level leave it out.
    fw::Ref<ExampleLevelData> next;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("capacity", &ExampleLevelData::capacity)
            .Field("interval", &ExampleLevelData::interval)
            .Field("isUpgradable", &ExampleLevelData::isUpgradable)
            .Field("input", &ExampleLevelData::input)
            .Field("next", &ExampleLevelData::next);
    }
};

// The item of the ore template.
class ExampleItem : public fw::Behaviour {
public:
    fw::Ref<ExampleOreData> data;
    fw::Ref<fw::Transform> model;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        // An item must name its data, while model may stay empty.
        type.Field("data", &ExampleItem::data).Required().Field("model", &ExampleItem::model);
    }
};

// One field of every kind a designer can set.
class ExampleSpawner : public fw::Behaviour {
public:
    bool loop = false;
    int32_t count = 1;
    float rate = 0.5f;
    std::string label = "spawner";
    Metal metal = Metal::Bronze;
    Flags flags = Flags::None;
    glm::vec2 offset{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec4 color{1.0f};
    // glm takes w first, so this is the identity rotation.
    glm::quat facing{1.0f, 0.0f, 0.0f, 0.0f};
    fw::Ref<fw::GameObject> prefab;
    fw::Ref<fw::Transform> socket;
    fw::Ref<ExampleItem> item;
    fw::Ref<fw::Component> any;
    fw::Ref<ExampleLevelData> level;
    fw::SpriteRef icon;
    fw::MeshRef mesh;
    std::vector<fw::Ref<fw::Transform>> points;
    std::vector<Requirement> requirements;
    std::vector<int32_t> numbers;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        // Required means something different for the two fields that carry it. A spawner with no
        // fields at all is reported for prefab alone, so an empty points list is accepted.
        type.Field("loop", &ExampleSpawner::loop)
            .Field("count", &ExampleSpawner::count)
            .Field("rate", &ExampleSpawner::rate)
            .Field("label", &ExampleSpawner::label)
            .Field("metal", &ExampleSpawner::metal)
            .Field("flags", &ExampleSpawner::flags)
            .Field("offset", &ExampleSpawner::offset)
            .Field("direction", &ExampleSpawner::direction)
            .Field("color", &ExampleSpawner::color)
            .Field("facing", &ExampleSpawner::facing)
            .Field("prefab", &ExampleSpawner::prefab).Required()
            .Field("socket", &ExampleSpawner::socket)
            .Field("item", &ExampleSpawner::item)
            .Field("any", &ExampleSpawner::any)
            .Field("level", &ExampleSpawner::level)
            .Field("icon", &ExampleSpawner::icon)
            .Field("mesh", &ExampleSpawner::mesh)
            .Field("points", &ExampleSpawner::points).Required()
            .Field("requirements", &ExampleSpawner::requirements)
            .Field("numbers", &ExampleSpawner::numbers);
    }
};

// Fields without requirements, for the broken-file cases.
class ExampleProbe : public fw::Behaviour {
public:
    int32_t count = 0;
    float rate = 0.0f;
    Metal metal = Metal::Bronze;
    glm::vec3 direction{0.0f};
    fw::Ref<fw::Transform> target;
    // The field's type decides which component is looked for when a reference gives just an
    // object: {"object": "a"} fails if that object has no ExampleItem.
    fw::Ref<ExampleItem> item;
    fw::Ref<ExampleOreData> data;
    fw::SpriteRef icon;
    std::vector<int32_t> numbers;
    std::vector<Requirement> requirements;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        // The unknown-field message prints the keys in this order, so adding, renaming or moving
        // one changes a text expected in BrokenFileTest.cpp. Making one required would add a
        // second problem to the cases that leave it out.
        type.Field("count", &ExampleProbe::count)
            .Field("rate", &ExampleProbe::rate)
            .Field("metal", &ExampleProbe::metal)
            .Field("direction", &ExampleProbe::direction)
            .Field("target", &ExampleProbe::target)
            .Field("item", &ExampleProbe::item)
            .Field("data", &ExampleProbe::data)
            .Field("icon", &ExampleProbe::icon)
            .Field("numbers", &ExampleProbe::numbers)
            .Field("requirements", &ExampleProbe::requirements);
    }
};

}  // namespace example
