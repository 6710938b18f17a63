/*
 * Keeps the table of registered component and data-asset types and moves their fields between
 * memory and JSON. Types enter through TypeRegistry::Add and are then found by name or by C++
 * type; LoadRecord, SaveRecord and RecordsEqual walk a type's field list and call each field's own
 * function. Loaders do not throw on a value of the wrong kind: they report it to the FieldReader,
 * which holds the JSON pointer of the current place, and loading goes on, so one pass can report
 * several problems.
 */
#include "platform/object/TypeRegistry.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/math/Math.h"
#include "platform/object/GameObject.h"

namespace fw {
namespace {

struct Registry {
    // std::map keeps the nodes (and so the TypeInfo addresses) stable as types are added.
    std::map<std::string, TypeInfo, std::less<>> components;
    // Kept apart from the components, so an asset type and a component type may share a name.
    std::map<std::string, TypeInfo, std::less<>> assets;
    // Covers both maps above and points into their nodes, so an entry must not be erased from them
    // while it is listed here.
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

// Created on the first call, so a type can be registered during static initialization, whatever
// order the source files are initialized in.
Registry& registry() {
    static Registry r;
    return r;
}

// A key as it appears in a JSON pointer: "~" and "/" escaped.
void AppendPointerToken(std::string& pointer, std::string_view key) {
    // The key "a/b~c" is appended as "/a~1b~0c"; left as it is, its slash would read as one more
    // level.
    pointer += '/';
    for (char c : key) {
        if (c == '~') pointer += "~0";
        else if (c == '/') pointer += "~1";
        else pointer += c;
    }
}

}  // namespace

// Reader and writer helpers

void FieldReader::Report(std::string message) {
    // The count is what lets a caller such as LoadFloats tell whether a nested load failed, since
    // the loaders return nothing. The pointer is passed as it stands, so the Scope of the faulty
    // value must still be open.
    ++_problemCount;
    OnProblem(_pointer, std::move(message));
}

// The length is taken before the key is appended, so it is that of the enclosing path: for "/a"
// and key "b" it is 2, while the pointer becomes "/a/b".
FieldReader::Scope::Scope(FieldReader& reader, std::string_view key) : _reader(reader), _length(reader._pointer.size()) {
    AppendPointerToken(reader._pointer, key);
}

FieldReader::Scope::Scope(FieldReader& reader, size_t index) : _reader(reader), _length(reader._pointer.size()) {
    reader._pointer += '/';
    reader._pointer += std::to_string(index);
}

// Words for the "got ..." part of a message. Strings, lists and objects are named by kind only, so
// a large value does not flood the message.
std::string DescribeJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        default: return "a value of another kind";
    }
}

Json FloatToJson(float value) {
    // fmt writes the shortest digits that read back as the same float; double(value) would drag
    // along the binary noise ("0.30000001192092896").
    const std::string text = fmt::format("{}", value);
    double shortest = 0.0;
    // Parses without regard to the locale: 0.3f gives the text "0.3" and then the double nearest
    // to 0.3, which is written to JSON as 0.3.
    std::from_chars(text.data(), text.data() + text.size(), shortest);
    return shortest;
}

// Scalars

void FieldTraits<bool>::Load(bool& value, const Json& json, FieldReader& reader) {
    if (json.is_boolean()) value = json.get<bool>();
    else reader.Report("expected true or false, got " + DescribeJson(json));
}

void FieldTraits<int32_t>::Load(int32_t& value, const Json& json, FieldReader& reader) {
    // Unsigned must be tested first, because is_number_integer() is true for unsigned values too.
    // Read as int64_t, 18446744073709551615 would turn into -1 and pass the range check.
    if (json.is_number_unsigned()) {
        const uint64_t v = json.get<uint64_t>();
        if (v <= uint64_t(std::numeric_limits<int32_t>::max())) value = int32_t(v);
        else reader.Report(fmt::format("{} does not fit a 32-bit integer", v));
    } else if (json.is_number_integer()) {
        const int64_t v = json.get<int64_t>();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) value = int32_t(v);
        else reader.Report(fmt::format("{} does not fit a 32-bit integer", v));
    } else if (json.is_number_float()) {
        // 3.0 is an integer a designer typed with a decimal point; 2.5 is a mistake.
        const double v = json.get<double>();
        // The range is checked before the cast, since converting a double that does not fit is
        // undefined. Both int32_t limits are exact as doubles, so the comparison does not round.
        if (v == std::floor(v) && v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
            value = int32_t(v);
        else reader.Report(fmt::format("expected an integer, got {}", v));
    } else {
        reader.Report("expected an integer, got " + DescribeJson(json));
    }
}

void FieldTraits<float>::Load(float& value, const Json& json, FieldReader& reader) {
    if (!json.is_number()) {
        reader.Report("expected a number, got " + DescribeJson(json));
        return;
    }
    const double v = json.get<double>();
    // Compared as a double, before narrowing: 1e39 is reported and the old value stays. A number
    // too small for a float is not reported and becomes 0.
    if (std::abs(v) > double(std::numeric_limits<float>::max())) reader.Report(fmt::format("{} is out of range for a float", v));
    else value = float(v);
}

void FieldTraits<std::string>::Load(std::string& value, const Json& json, FieldReader& reader) {
    if (json.is_string()) value = json.get<std::string>();
    else reader.Report("expected a string, got " + DescribeJson(json));
}

// Needs room for `count` floats at `out`. A wrong length writes nothing, but a bad entry does not
// stop the others: [1, "x", 3] writes the first and third, reports index 1 and returns false. A
// caller that must not keep a partial result loads into a temporary.
bool LoadFloats(float* out, int count, const Json& json, FieldReader& reader) {
    if (!json.is_array() || json.size() != size_t(count)) {
        reader.Report(fmt::format("expected an array of {} numbers, got {}", count,
                                  json.is_array() ? fmt::format("{} entries", json.size()) : DescribeJson(json)));
        return false;
    }
    const size_t before = reader.ProblemCount();
    for (int i = 0; i < count; ++i) {
        FieldReader::Scope at(reader, size_t(i));
        FieldTraits<float>::Load(out[i], json[size_t(i)], reader);
    }
    return reader.ProblemCount() == before;
}

Json SaveFloats(const float* values, int count) {
    Json out = Json::array();
    for (int i = 0; i < count; ++i) out.push_back(FloatToJson(values[i]));
    return out;
}

void FieldTraits<glm::quat>::Load(glm::quat& value, const Json& json, FieldReader& reader) {
    // The file holds three angles in degrees. They are read into a temporary, so a bad entry
    // leaves the rotation untouched.
    glm::vec3 degrees{0.0f};
    if (LoadFloats(&degrees[0], 3, json, reader)) value = Euler(degrees);
}

Json FieldTraits<glm::quat>::Save(const glm::quat& value, FieldWriter&) {
    glm::vec3 degrees = EulerAngles(value);
    // Written in (-180, 180], the range a designer types, rather than [0, 360), and to a ten-thousandth
    // of a degree, so that 45 does not come back as 45.000004 after the trip through a quaternion.
    for (int i = 0; i < 3; ++i) {
        // 270 becomes -90, while exactly 180 stays.
        if (degrees[i] > 180.0f) degrees[i] -= 360.0f;
        // Adding 0.0f turns a negative zero into a plain one: -0.00002 rounds to -0, which would
        // otherwise be written with its sign.
        degrees[i] = std::round(degrees[i] * 10000.0f) / 10000.0f + 0.0f;
    }
    return SaveFloats(&degrees[0], 3);
}

// Enumerations

void EnumTable::Fill(std::string_view names, const std::vector<int64_t>& values) {
    // Pairs the n-th name of a comma-separated list with the n-th value, without the spaces around
    // it, and stops when either runs out. A trailing comma adds no empty entry.
    size_t index = 0;
    while (!names.empty() && index < values.size()) {
        const size_t comma = names.find(',');
        std::string_view name = names.substr(0, comma);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
        _entries.emplace_back(std::string(name), values[index++]);
        // The last name has no comma after it. npos + 1 wraps to 0, so without this break nothing
        // would be removed and the name would be paired again with the next value.
        if (comma == std::string_view::npos) break;
        names.remove_prefix(comma + 1);
    }
}

// The result points into the table, so it holds only until entries are added; null means an
// unknown name. The match is case-sensitive.
const int64_t* EnumTable::Find(std::string_view name) const {
    for (const auto& [entryName, value] : _entries)
        if (entryName == name) return &value;
    return nullptr;
}

// When two names share a value, the one listed first is returned.
const std::string* EnumTable::NameOf(int64_t value) const {
    for (const auto& [entryName, entryValue] : _entries)
        if (entryValue == value) return &entryName;
    return nullptr;
}

std::string EnumTable::NameList() const {
    std::string out;
    for (const auto& entry : _entries) {
        if (!out.empty()) out += ", ";
        out += entry.first;
    }
    return out;
}

// Accepts a registered name or an integer, and writes `out` only on success. Without a table,
// names are refused and an integer is checked against the range alone. A number with a decimal
// point is refused even when whole, unlike for a plain int32_t field.
void LoadEnumValue(int64_t& out, const Json& json, const EnumTable* table, int64_t min, int64_t max,
                   FieldReader& reader) {
    if (json.is_string()) {
        const std::string name = json.get<std::string>();
        const int64_t* value = table ? table->Find(name) : nullptr;
        if (value) out = *value;
        else if (table) reader.Report(fmt::format("'{}' is not a {} (one of: {})", name, table->typeName(), table->NameList()));
        else reader.Report(fmt::format("'{}': this enumeration has no names registered; give its integer value", name));
        return;
    }
    if (!json.is_number_integer()) {
        reader.Report("expected the name or integer value of an enumeration, got " + DescribeJson(json));
        return;
    }
    // An unsigned number is compared as uint64_t, because one of 2^63 or more would come out
    // negative from get<int64_t>() and could slip under the maximum.
    const bool fits = json.is_number_unsigned() ? json.get<uint64_t>() <= uint64_t(max)
                                                : json.get<int64_t>() >= min && json.get<int64_t>() <= max;
    const int64_t value = fits ? json.get<int64_t>() : 0;
    // With a table the value must also be a listed one: if only 1 and 2 are registered, 3 is
    // refused although it is in range. The 0 set above for a value that does not fit is not looked
    // up, as !fits decides first.
    if (!fits || (table && !table->NameOf(value))) {
        if (table) reader.Report(fmt::format("{} is not a value of {} (one of: {})", json.dump(), table->typeName(), table->NameList()));
        else reader.Report(fmt::format("{} is out of range for this enumeration", json.dump()));
        return;
    }
    out = value;
}

// Lists and records

bool CheckList(const Json& json, FieldReader& reader) {
    if (!json.is_array()) {
        reader.Report("expected a list, got " + DescribeJson(json));
        return false;
    }
    // Checked on the JSON itself, before any entry is loaded.
    if (json.size() > MaxListLength) {
        reader.Report(fmt::format("a list of {} entries is more than the {} allowed", json.size(), MaxListLength));
        return false;
    }
    return true;
}

// Goes by the keys in the JSON, not by the type's fields: a field the JSON leaves out keeps the
// value the record already had. An unknown key is reported and the remaining keys are still
// loaded.
void LoadRecord(void* record, const TypeInfo& type, const Json& json, FieldReader& reader) {
    if (!json.is_object()) {
        reader.Report("expected an object of fields, got " + DescribeJson(json));
        return;
    }
    for (const auto& [key, value] : json.items()) {
        FieldReader::Scope at(reader, key);
        if (const FieldInfo* field = type.FindField(key)) field->load(record, value, reader);
        else reader.Report(fmt::format("unknown field (known: {})", type.FieldNames()));
    }
}

// Writes every field, including those that still have their default value.
Json SaveRecord(const void* record, const TypeInfo& type, FieldWriter& writer) {
    Json out = Json::object();
    for (const FieldInfo& field : type.fields) out[field.name] = field.save(record, writer);
    return out;
}

// Compares the registered fields only; two records of a type without fields are equal.
bool RecordsEqual(const void* a, const void* b, const TypeInfo& type) {
    for (const FieldInfo& field : type.fields)
        if (!field.equal(a, b)) return false;
    return true;
}

void CheckRequiredFields(const void* owner, const TypeInfo& type, FieldReader& reader) {
    for (const FieldInfo& field : type.fields) {
        // Skips a field that has nothing to check before a path is built for it. A field that is
        // not required can still contain records with required fields of their own, so
        // checkRecords alone is enough to go on.
        if (!(field.required && field.checkEmpty) && !field.checkRecords) continue;
        FieldReader::Scope at(reader, field.name);
        if (field.required && field.checkEmpty) field.checkEmpty(owner, reader);
        if (field.checkRecords) field.checkRecords(owner, reader);
    }
    // Runs after the fields, with their scopes closed, so its problems are reported at the path of
    // the owner itself.
    if (type.check) type.check(owner, reader);
}

// Type descriptions

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

std::string TypeInfo::FieldNames() const {
    if (fields.empty()) return "none";
    std::string out;
    for (const FieldInfo& f : fields) {
        if (!out.empty()) out += ", ";
        out += f.name;
    }
    return out;
}

// Sets only the name, C++ type and kind; the rest of the description is left to be filled in
// through the returned reference, which stays valid as more types are added.
TypeInfo& TypeRegistry::Add(std::string name, std::type_index type, TypeKind kind) {
    Registry& r = registry();
    auto& byName = kind == TypeKind::DataAsset ? r.assets : r.components;
    if (byName.contains(name)) {
        // Files name types by name, so a second type of one name would silently take the first one's
        // place in every file. That is a mistake in the build, not in data: stop before anything runs.
        std::fprintf(stderr, "fw: two %s types are registered as '%s'\n",
                     kind == TypeKind::DataAsset ? "data-asset" : "component", name.c_str());
        std::abort();
    }
    // Uses the name as the key, so it can be moved from only on the next line.
    TypeInfo& info = byName[name];
    info.name = std::move(name);
    info.type = type;
    info.kind = kind;
    r.byType[type] = &info;
    return info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = registry();
    auto it = r.components.find(name);
    return it == r.components.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::FindAsset(std::string_view name) {
    Registry& r = registry();
    auto it = r.assets.find(name);
    return it == r.assets.end() ? nullptr : &it->second;
}

// typeid gives the object's actual class, and only an exact match counts: an unregistered subclass
// of a registered component is not found under its base. Entries of another kind give null as
// well, since the index is shared.
const TypeInfo* TypeRegistry::Of(const Component& component) {
    Registry& r = registry();
    auto it = r.byType.find(typeid(component));
    return it == r.byType.end() || it->second->kind != TypeKind::Component ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::OfObject(const Object& object) {
    Registry& r = registry();
    auto it = r.byType.find(typeid(object));
    return it == r.byType.end() ? nullptr : it->second;
}

// These classes get fixed names without a look at the registry, and an unknown type gets a phrase
// instead of an empty string, so the result can go straight into a message.
std::string TypeRegistry::NameOf(std::type_index type) {
    if (type == typeid(GameObject)) return "GameObject";
    if (type == typeid(Transform)) return "Transform";
    if (type == typeid(Component)) return "Component";
    Registry& r = registry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? "object of an unregistered type" : it->second->name;
}

// In order of name, because the map is sorted; data-asset types are not included.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : registry().components) out.push_back(&info);
    return out;
}

}  // namespace fw
