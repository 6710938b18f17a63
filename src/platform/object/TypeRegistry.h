#pragma once
// The registry of component types, data-asset types and plain records, and their designer fields.
//
// Each type registers once, next to its declaration: a name, a factory and its designer fields (name,
// member). Everything that treats these types generically walks this one description: Instantiate
// copies the fields (remapping references into the copied hierarchy), and the asset files
// (platform/assets) load, save and validate them.
//
//   class Mover : public fw::Behaviour {
//   public:
//       float speed = 5.0f;
//       fw::Ref<fw::Transform> target;
//       template <class T> static void Reflect(fw::TypeBuilder<T>& type) {
//           type.Field("speed", &Mover::speed).Field("target", &Mover::target).Required();
//       }
//   };
//   FW_REGISTER_COMPONENT(Mover)          // in Mover.cpp
//
// A base class's Reflect is a template so that a derived class can call it with its own builder. A
// struct with its own Reflect (and no Object base) is a plain record: a field of that type is read and
// written as a nested JSON object. Data assets register with FW_REGISTER_ASSET (platform/assets).
//
// Field values and their file form, one FieldTraits specialisation each (a field of any other type
// stops the build at the static_assert in the primary template):
//   bool, int32_t, float, std::string    JSON true/false, integer, number, string
//   enum class                           its name when registered with FW_ENUM (below), or its integer
//   glm::vec2 / vec3 / vec4              [x, y], [x, y, z], [x, y, z, w]
//   glm::quat                            Euler angles in degrees [x, y, z] (applied z, then x, then y)
//   fw::Ref<T>                           {"object": id}, {"template": path} or {"asset": path}, or null
//   record (struct with Reflect)         {"field": value, ...}
//   std::vector<V>                       [value, ...] (at most MaxListLength entries)
// fw::SpriteRef and fw::MeshRef (platform/assets/AssetRefs.h) are paths in the asset folder. The
// .cpp that registers a type must see the full declaration of every T its Ref<T> fields name (the
// loader checks the target's type), not just a forward declaration.
//
// Enumerations: at namespace scope in the enum's own header, right after it,
//   FW_ENUM(SourceTypes, Bronze, Silver, Platinum, BronzeWire, SilverWire, PlatinumWire)
// lists the names files use; a file may give the name or one of the listed values as an integer. An
// enum without FW_ENUM is read and written as its integer (bit masks are such enums).

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/object/CloneMap.h"
#include "platform/object/Component.h"

namespace fw {

// Asset files keep their keys in file order, so problems are reported in reading order and saved
// files list fields in declaration order.
using Json = nlohmann::ordered_json;

// Longest list a field may hold in a file; beyond it the file is refused rather than allocated.
inline constexpr size_t MaxListLength = 100'000;

// ---------------------------------------------------------------------------------------------------
// What a reference field accepts, as the loader needs to know it to resolve a reference.

struct RefTarget {
    enum class Kind : int32_t { GameObject, Transform, Component, Asset };
    Kind kind = Kind::GameObject;
    std::type_index type = typeid(void);
    bool (*accepts)(const Object*) = nullptr;  // the object is a T
};

template <class T>
RefTarget RefTargetOf() {
    static_assert(requires { sizeof(T); },
                  "fw::Ref<T> field of an incomplete type: include T's header in the .cpp that registers the "
                  "type holding the field");
    static_assert(std::is_base_of_v<Object, T>, "fw::Ref<T> fields need T derived from fw::Object");
    RefTarget target;
    if constexpr (std::is_same_v<T, GameObject>) target.kind = RefTarget::Kind::GameObject;
    else if constexpr (std::is_same_v<T, Transform>) target.kind = RefTarget::Kind::Transform;
    else if constexpr (std::is_base_of_v<Component, T>) target.kind = RefTarget::Kind::Component;
    else target.kind = RefTarget::Kind::Asset;
    target.type = typeid(T);
    target.accepts = [](const Object* object) { return dynamic_cast<const T*>(object) != nullptr; };
    return target;
}

// ---------------------------------------------------------------------------------------------------
// The two sides of a file that field traits talk to; platform/assets implements them.

// Reads field values: where the value is (a JSON pointer), where its problems go, and how references
// and file paths are resolved.
class FieldReader {
public:
    virtual ~FieldReader() = default;

    // A problem with the value at the current pointer.
    void Report(std::string message);
    // The id a reference value names, or none: for null, or after reporting why it names nothing.
    virtual ObjectId ResolveReference(const Json& value, const RefTarget& target) = 0;
    // Reports a path (a sprite, a mesh file) that leaves the asset folder or names no file.
    virtual void CheckFilePath(const std::string& path) = 0;

    // The JSON pointer of the value being read, e.g. "/objects/0/components/1/fields/speed".
    const std::string& Pointer() const { return _pointer; }
    void SetPointer(std::string pointer) { _pointer = std::move(pointer); }
    size_t ProblemCount() const { return _problemCount; }

    // Descends into a key or an index for as long as it lives.
    class Scope {
    public:
        Scope(FieldReader& reader, std::string_view key);
        Scope(FieldReader& reader, size_t index);
        ~Scope() { _reader._pointer.resize(_length); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FieldReader& _reader;
        size_t _length;
    };

protected:
    virtual void OnProblem(const std::string& pointer, std::string message) = 0;

private:
    std::string _pointer;
    size_t _problemCount = 0;
};

// Writes field values; references become the form a file names them by.
class FieldWriter {
public:
    virtual ~FieldWriter() = default;
    // {"object": ...}, {"template": ...} or {"asset": ...}; null for none or for what a file cannot name.
    virtual Json SaveReference(ObjectId id, const RefTarget& target) = 0;
};

// "a string", "an array", ...: what a value is, for messages.
std::string DescribeJson(const Json& value);
// A float as the shortest decimal that reads back as the same float (0.3f is written 0.3).
Json FloatToJson(float value);

// ---------------------------------------------------------------------------------------------------
// Field traits: load, save and compare one value type. A specialisation provides
//   static void Load(V& value, const Json& json, FieldReader& reader);   reports, leaves value on error
//   static Json Save(const V& value, FieldWriter& writer);
//   static bool Equal(const V& a, const V& b);                           saving omits defaults
// and, for what can be left empty (references, asset paths), so that Required() applies to it:
//   static bool IsSet(const V& value);

template <class>
inline constexpr bool DependentFalse = false;

template <class V>
struct FieldTraits {
    static_assert(DependentFalse<V>,
                  "fw::FieldTraits: this designer field type cannot be read from a file. Use bool, int32_t, "
                  "float, std::string, an enum class, glm::vec2/vec3/vec4, glm::quat, fw::Ref<T>, "
                  "fw::SpriteRef, fw::MeshRef, a struct with its own Reflect, or a std::vector of these; "
                  "or specialise fw::FieldTraits for it.");
};

template <>
struct FieldTraits<bool> {
    static void Load(bool& value, const Json& json, FieldReader& reader);
    static Json Save(const bool& value, FieldWriter&) { return value; }
    static bool Equal(bool a, bool b) { return a == b; }
};
template <>
struct FieldTraits<int32_t> {
    static void Load(int32_t& value, const Json& json, FieldReader& reader);
    static Json Save(const int32_t& value, FieldWriter&) { return value; }
    static bool Equal(int32_t a, int32_t b) { return a == b; }
};
template <>
struct FieldTraits<float> {
    static void Load(float& value, const Json& json, FieldReader& reader);
    static Json Save(const float& value, FieldWriter&) { return FloatToJson(value); }
    static bool Equal(float a, float b) { return a == b; }
};
template <>
struct FieldTraits<std::string> {
    static void Load(std::string& value, const Json& json, FieldReader& reader);
    static Json Save(const std::string& value, FieldWriter&) { return value; }
    static bool Equal(const std::string& a, const std::string& b) { return a == b; }
};

// Reads an array of `count` numbers into `out`; false (after reporting) when it is something else.
bool LoadFloats(float* out, int count, const Json& json, FieldReader& reader);
Json SaveFloats(const float* values, int count);

template <glm::length_t N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Load(V& value, const Json& json, FieldReader& reader) {
        V read;
        if (LoadFloats(&read[0], N, json, reader)) value = read;
    }
    static Json Save(const V& value, FieldWriter&) { return SaveFloats(&value[0], N); }
    static bool Equal(const V& a, const V& b) { return a == b; }
};

// Rotations are Euler angles in files: what a designer types, and what the editor shows.
template <>
struct FieldTraits<glm::quat> {
    static void Load(glm::quat& value, const Json& json, FieldReader& reader);
    static Json Save(const glm::quat& value, FieldWriter& writer);
    static bool Equal(const glm::quat& a, const glm::quat& b) { return a == b; }
};

// Enumerations ---------------------------------------------------------------------------------------

// The names of an enumeration's values, as FW_ENUM lists them.
class EnumTable {
public:
    template <class E>
    EnumTable(const char* typeName, const char* names, std::initializer_list<E> values)
        : _typeName(typeName) {
        std::vector<int64_t> numbers;
        for (E value : values) numbers.push_back(static_cast<int64_t>(value));
        Fill(names, numbers);
    }

    const std::string& typeName() const { return _typeName; }
    const int64_t* Find(std::string_view name) const;
    const std::string* NameOf(int64_t value) const;
    std::string NameList() const;  // "Bronze, Silver, ..."

private:
    void Fill(std::string_view names, const std::vector<int64_t>& values);

    std::string _typeName;
    std::vector<std::pair<std::string, int64_t>> _entries;
};

// Found by argument-dependent lookup: FW_ENUM defines FwEnumTable(E) in the enum's namespace.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { FwEnumTable(e) } -> std::same_as<const EnumTable&>;
};

// Reads a name (with a table) or an integer in [min, max] into `out`.
void LoadEnumValue(int64_t& out, const Json& json, const EnumTable* table, int64_t min, int64_t max,
                   FieldReader& reader);

template <class E>
    requires std::is_enum_v<E>
struct FieldTraits<E> {
    using U = std::underlying_type_t<E>;
    static const EnumTable* Table() {
        if constexpr (NamedEnum<E>) return &FwEnumTable(E{});
        else return nullptr;
    }
    static void Load(E& value, const Json& json, FieldReader& reader) {
        int64_t read = static_cast<int64_t>(value);
        const size_t before = reader.ProblemCount();
        LoadEnumValue(read, json, Table(), int64_t(std::numeric_limits<U>::min()),
                      int64_t(std::numeric_limits<U>::max()), reader);
        if (reader.ProblemCount() == before) value = static_cast<E>(read);
    }
    static Json Save(const E& value, FieldWriter&) {
        if (const EnumTable* table = Table())
            if (const std::string* name = table->NameOf(static_cast<int64_t>(value))) return *name;
        return static_cast<int64_t>(value);
    }
    static bool Equal(E a, E b) { return a == b; }
};

// References -----------------------------------------------------------------------------------------

template <class T>
struct FieldTraits<Ref<T>> {
    static void Load(Ref<T>& value, const Json& json, FieldReader& reader) {
        value = Ref<T>::FromId(reader.ResolveReference(json, RefTargetOf<T>()));
    }
    static Json Save(const Ref<T>& value, FieldWriter& writer) {
        if (!value) return nullptr;
        return writer.SaveReference(value.Id(), RefTargetOf<T>());
    }
    static bool Equal(const Ref<T>& a, const Ref<T>& b) { return a == b; }
    static bool IsSet(const Ref<T>& value) { return bool(value); }
};

// Lists ----------------------------------------------------------------------------------------------

// False (after reporting) when `json` is not an array or is longer than MaxListLength.
bool CheckList(const Json& json, FieldReader& reader);

template <class V>
struct FieldTraits<std::vector<V>> {
    static void Load(std::vector<V>& value, const Json& json, FieldReader& reader) {
        if (!CheckList(json, reader)) return;
        std::vector<V> read(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            FieldReader::Scope at(reader, i);
            FieldTraits<V>::Load(read[i], json[i], reader);
        }
        value = std::move(read);
    }
    static Json Save(const std::vector<V>& value, FieldWriter& writer) {
        Json out = Json::array();
        for (const V& v : value) out.push_back(FieldTraits<V>::Save(v, writer));
        return out;
    }
    static bool Equal(const std::vector<V>& a, const std::vector<V>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!FieldTraits<V>::Equal(a[i], b[i])) return false;
        return true;
    }
};

// Required(): what can be left empty, or a list of it.
template <class V>
struct CanBeRequiredTrait : std::bool_constant<requires(const V& value) { FieldTraits<V>::IsSet(value); }> {};
template <class V>
struct CanBeRequiredTrait<std::vector<V>> : CanBeRequiredTrait<V> {};
template <class V>
concept CanBeRequired = CanBeRequiredTrait<V>::value;

template <class V>
void CheckRequiredValue(const V& value, FieldReader& reader) {
    if constexpr (requires { FieldTraits<V>::IsSet(value); }) {
        if (!FieldTraits<V>::IsSet(value)) reader.Report("required, but not set");
    } else {
        for (size_t i = 0; i < value.size(); ++i) {
            FieldReader::Scope at(reader, i);
            CheckRequiredValue(value[i], reader);
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Copying for Instantiate.

// How a field value is copied from an original to its clone.
template <class V>
struct FieldCopy {
    static void Copy(const V& from, V& to, const CloneMap&) { to = from; }
};
template <class T>
struct FieldCopy<Ref<T>> {
    static void Copy(const Ref<T>& from, Ref<T>& to, const CloneMap& map) { to = Ref<T>::FromId(map.Map(from.Id())); }
};
template <class V>
struct FieldCopy<std::vector<V>> {
    static void Copy(const std::vector<V>& from, std::vector<V>& to, const CloneMap& map) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) FieldCopy<V>::Copy(from[i], to[i], map);
    }
};

// ---------------------------------------------------------------------------------------------------
// Type descriptions.

struct FieldInfo {
    std::string name;
    std::type_index valueType = typeid(void);
    bool required = false;
    // Component to component, as Instantiate calls it (component types only).
    std::function<void(const Component& from, Component& to, const CloneMap& map)> copy;
    // The same operations on the address of an owner of the described type (component, asset, record).
    std::function<void(const void* from, void* to, const CloneMap& map)> copyAt;
    std::function<void(void* owner, const Json& value, FieldReader& reader)> load;
    std::function<Json(const void* owner, FieldWriter& writer)> save;
    std::function<bool(const void* a, const void* b)> equal;
    // Reports the entries left empty; set for what can be empty (references, paths), run when required.
    std::function<void(const void* owner, FieldReader& reader)> checkEmpty;
    // Runs the required checks of the records inside the value; set for records and lists of them.
    std::function<void(const void* owner, FieldReader& reader)> checkRecords;
    // Whether the list has no entry; set for lists.
    std::function<bool(const void* owner)> emptyList;
};

enum class TypeKind : int32_t { Component, DataAsset, Record };

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    TypeKind kind = TypeKind::Component;
    std::function<std::unique_ptr<Component>()> create;    // components
    std::function<std::unique_ptr<Object>()> createAsset;  // data assets
    // The address the field operations take, for an object of this type (components, data assets).
    void* (*address)(Object&) = nullptr;
    std::vector<FieldInfo> fields;
    // Reports what no single field can say, once every field of the file is read and every object it
    // names exists (a bound call naming no handler of its target). Set from the type's
    //   static void Check(const T& loaded, FieldReader& reader);
    // when it has one; it runs with the required checks, at the pointer of the value.
    std::function<void(const void* owner, FieldReader& reader)> check;

    const FieldInfo* FindField(std::string_view fieldName) const;
    std::string FieldNames() const;  // "speed, target", for messages
    const void* Address(const Object& object) const { return address(const_cast<Object&>(object)); }
};

template <class T>
class TypeBuilder;

// Notes T's own Check in its description (see TypeInfo::check).
template <class T>
void AddCheck(TypeInfo& info) {
    if constexpr (requires(const T& loaded, FieldReader& reader) { T::Check(loaded, reader); })
        info.check = [](const void* owner, FieldReader& reader) { T::Check(*static_cast<const T*>(owner), reader); };
}

template <class R>
concept Record = std::is_class_v<R> && !std::is_base_of_v<Object, R> && requires(TypeBuilder<R>& builder) {
    R::Reflect(builder);
};
template <class V>
struct ContainsRecordTrait : std::bool_constant<Record<V>> {};
template <class V>
struct ContainsRecordTrait<std::vector<V>> : ContainsRecordTrait<V> {};
template <class V>
concept ContainsRecord = ContainsRecordTrait<V>::value;

// Runs the required checks of the records in a record value or a list of them.
template <class V>
void CheckRecordsValue(const V& value, FieldReader& reader);

// The field just added, so that it can be marked: type.Field("prefab", &T::prefab).Required().
template <class T, class V>
class FieldBuilder {
public:
    FieldBuilder(TypeBuilder<T>& type, size_t index) : _type(type), _index(index) {}

    // A reference (or list of references, or asset path) that must be set: loading reports it when
    // it is left empty.
    TypeBuilder<T>& Required() {
        static_assert(CanBeRequired<V>, "fw: Required() applies to references, asset paths and lists of them");
        _type.info().fields[_index].required = true;
        return _type;
    }
    // A list of references that must have at least one entry, each of them set.
    TypeBuilder<T>& RequiredNonEmpty() {
        static_assert(CanBeRequired<V> && requires(const V& value) { value.empty(); },
                      "fw: RequiredNonEmpty() applies to lists of references or asset paths");
        FieldInfo& field = _type.info().fields[_index];
        field.required = true;
        field.checkEmpty = [entries = field.checkEmpty, isEmpty = field.emptyList](const void* owner,
                                                                                  FieldReader& reader) {
            if (isEmpty(owner)) reader.Report("required, but the list is empty");
            entries(owner, reader);
        };
        return _type;
    }
    template <class W, class Owner>
    auto Field(std::string name, W Owner::*member) {
        return _type.Field(std::move(name), member);
    }

private:
    TypeBuilder<T>& _type;
    size_t _index;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class V, class Owner>
        requires std::is_base_of_v<Owner, T>
    FieldBuilder<T, V> Field(std::string name, V Owner::*member) {
        FieldInfo field;
        field.name = std::move(name);
        field.valueType = typeid(V);
        if constexpr (std::is_base_of_v<Component, T>) {
            field.copy = [member](const Component& from, Component& to, const CloneMap& map) {
                FieldCopy<V>::Copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, map);
            };
        }
        field.copyAt = [member](const void* from, void* to, const CloneMap& map) {
            FieldCopy<V>::Copy(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member, map);
        };
        field.load = [member](void* owner, const Json& value, FieldReader& reader) {
            FieldTraits<V>::Load(static_cast<T*>(owner)->*member, value, reader);
        };
        field.save = [member](const void* owner, FieldWriter& writer) {
            return FieldTraits<V>::Save(static_cast<const T*>(owner)->*member, writer);
        };
        field.equal = [member](const void* a, const void* b) {
            return FieldTraits<V>::Equal(static_cast<const T*>(a)->*member, static_cast<const T*>(b)->*member);
        };
        if constexpr (CanBeRequired<V>) {
            field.checkEmpty = [member](const void* owner, FieldReader& reader) {
                CheckRequiredValue(static_cast<const T*>(owner)->*member, reader);
            };
        }
        if constexpr (requires(const V& value) { value.empty(); }) {
            field.emptyList = [member](const void* owner) { return (static_cast<const T*>(owner)->*member).empty(); };
        }
        if constexpr (ContainsRecord<V>) {
            field.checkRecords = [member](const void* owner, FieldReader& reader) {
                CheckRecordsValue(static_cast<const T*>(owner)->*member, reader);
            };
        }
        _info.fields.push_back(std::move(field));
        return FieldBuilder<T, V>(*this, _info.fields.size() - 1);
    }

    TypeInfo& info() { return _info; }

private:
    TypeInfo& _info;
};

// Plain records ----------------------------------------------------------------------------------------

// The description of a record type, made from its Reflect on first use.
template <Record R>
const TypeInfo& RecordType() {
    static const TypeInfo info = [] {
        TypeInfo made;
        made.type = typeid(R);
        made.kind = TypeKind::Record;
        TypeBuilder<R> builder(made);
        R::Reflect(builder);
        AddCheck<R>(made);
        return made;
    }();
    return info;
}

// The shared parts of record traits, over the record's description.
void LoadRecord(void* record, const TypeInfo& type, const Json& json, FieldReader& reader);
Json SaveRecord(const void* record, const TypeInfo& type, FieldWriter& writer);
bool RecordsEqual(const void* a, const void* b, const TypeInfo& type);
// Reports every required field of `owner` left empty, inner records included, each at its pointer, and
// what the types' own checks find.
void CheckRequiredFields(const void* owner, const TypeInfo& type, FieldReader& reader);

template <Record R>
struct FieldTraits<R> {
    static void Load(R& value, const Json& json, FieldReader& reader) { LoadRecord(&value, RecordType<R>(), json, reader); }
    static Json Save(const R& value, FieldWriter& writer) { return SaveRecord(&value, RecordType<R>(), writer); }
    static bool Equal(const R& a, const R& b) { return RecordsEqual(&a, &b, RecordType<R>()); }
};

template <class V>
void CheckRecordsValue(const V& value, FieldReader& reader) {
    if constexpr (Record<V>) {
        CheckRequiredFields(&value, RecordType<V>(), reader);
    } else {
        for (size_t i = 0; i < value.size(); ++i) {
            FieldReader::Scope at(reader, i);
            CheckRecordsValue(value[i], reader);
        }
    }
}

// Field by field, so that references inside a record are remapped like any other.
template <Record R>
struct FieldCopy<R> {
    static void Copy(const R& from, R& to, const CloneMap& map) {
        for (const FieldInfo& field : RecordType<R>().fields) field.copyAt(&from, &to, map);
    }
};

// ---------------------------------------------------------------------------------------------------

class TypeRegistry {
public:
    template <class T>
    static bool Register(std::string_view name) {
        TypeInfo& info = Add(std::string(name), typeid(T), TypeKind::Component);
        info.create = [] { return std::unique_ptr<Component>(Component::Make<T>()); };
        info.address = [](Object& object) -> void* { return static_cast<T*>(&object); };
        TypeBuilder<T> builder(info);
        if constexpr (requires { T::Reflect(builder); }) T::Reflect(builder);
        AddCheck<T>(info);
        return true;
    }
    // A data-asset type (platform/assets/DataAsset.h); use FW_REGISTER_ASSET.
    template <class T>
    static bool RegisterAsset(std::string_view name) {
        TypeInfo& info = Add(std::string(name), typeid(T), TypeKind::DataAsset);
        info.createAsset = [] { return std::unique_ptr<Object>(new T()); };
        info.address = [](Object& object) -> void* { return static_cast<T*>(&object); };
        TypeBuilder<T> builder(info);
        if constexpr (requires { T::Reflect(builder); }) T::Reflect(builder);
        AddCheck<T>(info);
        return true;
    }

    // Component types by name.
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Of(const Component& component);
    static std::vector<const TypeInfo*> All();
    // Data-asset types by name.
    static const TypeInfo* FindAsset(std::string_view name);
    // Any registered component or data-asset type, by its dynamic type.
    static const TypeInfo* OfObject(const Object& object);
    // The registered name of a component or data-asset type ("GameObject", "Transform" for those).
    static std::string NameOf(std::type_index type);

private:
    static TypeInfo& Add(std::string name, std::type_index type, TypeKind kind);
};

// The last part of a qualified name: "A::B::Mover" -> "Mover".
constexpr std::string_view UnqualifiedName(std::string_view name) {
    const size_t at = name.rfind("::");
    return at == std::string_view::npos ? name : name.substr(at + 2);
}

}  // namespace fw

#define FW_CONCAT_INNER(a, b) a##b
#define FW_CONCAT(a, b) FW_CONCAT_INNER(a, b)
// Registers a component type under its unqualified name. Use once, in the type's .cpp file.
#define FW_REGISTER_COMPONENT(Type)                                                 \
    namespace {                                                                     \
    [[maybe_unused]] const bool FW_CONCAT(fwRegistered_, __COUNTER__) =             \
        ::fw::TypeRegistry::Register<Type>(::fw::UnqualifiedName(#Type));           \
    }

// Names the values of an enum class for files. Use at namespace scope, in the namespace of the enum,
// right after its declaration (the field traits find it by argument-dependent lookup).
#define FW_ENUM(Type, ...)                                                                  \
    [[maybe_unused]] inline const ::fw::EnumTable& FwEnumTable(Type) {                      \
        using enum Type;                                                                    \
        static const ::fw::EnumTable table(#Type, #__VA_ARGS__, std::initializer_list<Type>{__VA_ARGS__}); \
        return table;                                                                       \
    }
