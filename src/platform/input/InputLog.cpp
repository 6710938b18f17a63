#include "platform/input/InputLog.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/files/Paths.h"
#include "platform/math/Hash.h"

namespace fw {
namespace {

using Json = nlohmann::json;

constexpr const char* Format = "fencewright input log";
constexpr int MaxDepth = 16;

// The order must follow PointerEvent::Kind: EventJson indexes this table by the enum value, and
// ReadEvent casts the index back.
constexpr const char* PointerKinds[] = {"down", "move", "up", "cancel", "hover"};

// A hash as the log writes it: 16 hex digits.
std::string HashText(uint64_t hash) { return fmt::format("{:016x}", hash); }

// The checksum covers the dump of everything but itself.
std::string Checksum(const Json& content) { return HashText(Fnv1a(content.dump())); }

// The type name is stored beside the value so that ReadPreference restores the same type without
// inferring it from the number.
Json PreferenceJson(const PreferenceEntry& entry) {
    if (const auto* i = std::get_if<int32_t>(&entry.value)) return Json::array({entry.key, "int", *i});
    if (const auto* f = std::get_if<float>(&entry.value)) return Json::array({entry.key, "float", *f});
    return Json::array({entry.key, "string", std::get<std::string>(entry.value)});
}

Json EventJson(const InputRecord& record) {
    switch (record.kind) {
    case InputRecord::Kind::Pointer:
        return Json::array({record.stage, PointerKinds[size_t(record.pointer.kind)], record.pointer.source,
                            record.pointer.position.x, record.pointer.position.y});
    case InputRecord::Kind::Button: return Json::array({record.stage, "button", record.button, record.down});
    case InputRecord::Kind::Key: return Json::array({record.stage, "key", std::string(1, record.key)});
    case InputRecord::Kind::Focus: return Json::array({record.stage, "focus", record.focused});
    }
    return Json();
}

// A whole number that fits its field. nlohmann converts any number with a plain cast, which for a
// fraction or a value out of range is undefined or wraps; a file saying so is damaged.
template <class Int>
Int WholeNumber(const Json& value) {
    if (value.is_number_unsigned() && std::in_range<Int>(value.get<uint64_t>())) return Int(value.get<uint64_t>());
    // Negative numbers are handled here: -1 for a uint32_t field is out of range and falls through
    // to the throw. A value written as 4.0 is a floating-point number to the library and is
    // refused too.
    if (value.is_number_integer() && std::in_range<Int>(value.get<int64_t>())) return Int(value.get<int64_t>());
    throw std::invalid_argument("'" + value.dump() + "' where a whole number of its range belongs");
}

// A number that a float holds (a cast of a larger double is undefined).
float FloatNumber(const Json& value) {
    if (!value.is_number()) throw std::invalid_argument("'" + value.dump() + "' where a number belongs");
    // Read as a double first, so that 1e39 is caught before the narrowing. Whole numbers are
    // accepted as well.
    const double number = value.get<double>();
    if (std::fabs(number) > double(std::numeric_limits<float>::max()))
        throw std::invalid_argument("'" + value.dump() + "' where a number of a float's range belongs");
    return float(number);
}

uint64_t ReadHash(const Json& value) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        uint64_t hash = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, hash, 16);
        if (text.size() == 16 && ec == std::errc() && ptr == end) return hash;
    }
    throw std::invalid_argument("'" + value.dump() + "' where 16 hex digits belong");
}

std::map<std::string, uint64_t> ReadAssets(const Json& rows) {
    std::map<std::string, uint64_t> assets;
    for (const Json& row : rows) {
        if (!assets.emplace(row.at(0).get<std::string>(), ReadHash(row.at(1))).second)
            throw std::invalid_argument("the asset file '" + row.at(0).get<std::string>() + "' listed twice");
    }
    return assets;
}

// A short row or an entry of the wrong type makes at, get or get_ref throw, so a malformed row
// never yields a half-filled preference.
PreferenceEntry ReadPreference(const Json& row) {
    const std::string& type = row.at(1).get_ref<const std::string&>();
    PreferenceEntry entry{row.at(0).get<std::string>(), 0};
    if (type == "int") entry.value = WholeNumber<int32_t>(row.at(2));
    else if (type == "float") entry.value = FloatNumber(row.at(2));
    else if (type == "string") entry.value = row.at(2).get<std::string>();
    else throw std::invalid_argument("a preference of unknown type '" + type + "'");
    return entry;
}

InputRecord ReadEvent(const Json& row) {
    InputRecord record;
    record.stage = WholeNumber<int64_t>(row.at(0));
    const std::string& kind = row.at(1).get_ref<const std::string&>();
    if (kind == "button") {
        record.kind = InputRecord::Kind::Button;
        record.button = WholeNumber<int32_t>(row.at(2));
        record.down = row.at(3).get<bool>();
    } else if (kind == "key") {
        record.kind = InputRecord::Kind::Key;
        const std::string key = row.at(2).get<std::string>();
        if (key.size() != 1) throw std::invalid_argument("a key event without one key");
        record.key = key[0];
    } else if (kind == "focus") {
        record.kind = InputRecord::Kind::Focus;
        record.focused = row.at(2).get<bool>();
    } else {
        record.kind = InputRecord::Kind::Pointer;
        size_t k = 0;
        while (k < std::size(PointerKinds) && kind != PointerKinds[k]) ++k;
        if (k == std::size(PointerKinds)) throw std::invalid_argument("an event of unknown kind '" + kind + "'");
        record.pointer = PointerEvent{PointerEvent::Kind(k), WholeNumber<int64_t>(row.at(2)),
                                      glm::vec2(FloatNumber(row.at(3)), FloatNumber(row.at(4)))};
    }
    return record;
}

// "a, b (changed), ..." of at most MaxNamedFiles names.
constexpr size_t MaxNamedFiles = 8;

std::string NameFiles(const std::vector<std::string>& files) {
    std::string named;
    for (size_t i = 0; i < files.size() && i < MaxNamedFiles; ++i) named += (i > 0 ? ", " : "") + files[i];
    if (files.size() > MaxNamedFiles) named += fmt::format(" and {} more", files.size() - MaxNamedFiles);
    return named;
}

}  // namespace

std::string RunOrigin::DifferencesFrom(const RunOrigin& recorded) const {
    std::vector<std::string> parts;
    if (version != recorded.version || commit != recorded.commit)
        parts.push_back(fmt::format("another build ({} at commit {}; this is {} at commit {})", recorded.version,
                                    recorded.commit, version, commit));
    std::vector<std::string> files;
    for (const auto& [file, hash] : recorded.assets) {
        const auto now = assets.find(file);
        if (now == assets.end()) files.push_back(file + " (not read this time)");
        else if (now->second != hash) files.push_back(file + " (changed)");
    }
    for (const auto& [file, hash] : assets)
        if (!recorded.assets.contains(file)) files.push_back(file + " (not read by the recording)");
    if (!files.empty()) parts.push_back("other asset files: " + NameFiles(files));
    return parts.empty() ? std::string() : parts.size() == 1 ? parts[0] : parts[0] + " and " + parts[1];
}

bool InputLog::Save(const std::filesystem::path& file, std::string& error) const {
    Json content;
    content["format"] = Format;
    content["formatVersion"] = FormatVersion;
    content["version"] = origin.version;
    content["commit"] = origin.commit;
    content["assets"] = Json::array();
    for (const auto& [path, hash] : origin.assets) content["assets"].push_back(Json::array({path, HashText(hash)}));
    content["seed"] = seed;
    content["scene"] = scene;
    content["preferences"] = Json::array();
    for (const PreferenceEntry& entry : preferences) content["preferences"].push_back(PreferenceJson(entry));
    // Frames of one length come in long runs (all of them, in a headless run).
    Json frames = Json::array();
    for (const int64_t micros : frameMicros) {
        if (!frames.empty() && frames.back()[0].get<int64_t>() == micros)
            frames.back()[1] = frames.back()[1].get<int64_t>() + 1;
        else
            frames.push_back(Json::array({micros, 1}));
    }
    content["frames"] = std::move(frames);
    content["events"] = Json::array();
    for (const InputRecord& record : events) content["events"].push_back(EventJson(record));
    content["endHash"] = HashText(endHash);
    content["checksum"] = Checksum(content);
    const std::string text = content.dump() + '\n';
    // What Load would refuse is not worth writing, and a log of a long run is better refused as it is
    // written than when someone comes to replay it.
    if (frameMicros.size() > size_t(MaxFrames) || text.size() > MaxBytes) {
        error = fmt::format("the run is too long for a touch log ({} frames, {} bytes; a log holds at most {} "
                            "frames in {} bytes): '{}' is not written",
                            frameMicros.size(), text.size(), MaxFrames, MaxBytes, file.string());
        return false;
    }
    // A pipe or a device would block the write or swallow it: only a file is written (or made).
    std::error_code ignored;
    if (std::filesystem::exists(file, ignored)) {
        if (const std::string why = Paths::WhyNotAFile(file); !why.empty()) {
            error = fmt::format("cannot write the input log '{}': {}", file.string(), why);
            return false;
        }
    } else if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        error = fmt::format("cannot write the input log '{}'", file.string());
        return false;
    }
    return true;
}

std::optional<InputLog> InputLog::Load(const std::filesystem::path& file, std::string& error) {
    const std::string name = file.string();
    // Looked at before it is opened: a pipe would wait for a writer, a device would never end.
    if (const std::string why = Paths::WhyNotAFile(file); !why.empty()) {
        error = fmt::format("cannot read the replay file '{}': {}", name, why);
        return std::nullopt;
    }
    std::error_code sizeError;
    const uintmax_t size = std::filesystem::file_size(file, sizeError);
    if (!sizeError && size > MaxBytes) {
        error = fmt::format("the replay file '{}' is {} bytes, more than the {} a touch log may have", name, size,
                            MaxBytes);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in || sizeError) {
        error = fmt::format("cannot read the replay file '{}'", name);
        return std::nullopt;
    }
    // No more than the size looked at, should the file grow while it is read.
    std::string text(size_t(size), '\0');
    in.read(text.data(), std::streamsize(size));
    text.resize(size_t(in.gcount()));
    // A log nests three deep. Far deeper nesting would overflow the stack when the checksum dumps it.
    bool tooDeep = false;
    Json content = Json::parse(
        text, [&](int depth, Json::parse_event_t, Json&) { return !(tooDeep |= depth > MaxDepth); }, false);
    if (tooDeep || content.is_discarded() || !content.is_object() || content.value("format", Json()) != Format) {
        error = fmt::format("'{}' is not a fencewright replay file, or it is cut short", name);
        return std::nullopt;
    }
    const Json checksum = content.value("checksum", Json());
    content.erase("checksum");
    if (!checksum.is_string() || checksum.get<std::string>() != Checksum(content)) {
        error = fmt::format("the replay file '{}' is damaged: its content does not match its checksum", name);
        return std::nullopt;
    }
    // Read as it stands: a default of another type would throw on a field of the wrong type.
    const Json format = content.value("formatVersion", Json());
    if (format != FormatVersion) {
        error = fmt::format("the replay file '{}' is of format version {}; this game reads format version {} only",
                            name, format.is_null() ? "(none)" : format.dump(), FormatVersion);
        return std::nullopt;
    }
    try {
        InputLog log;
        log.origin.version = content.at("version").get<std::string>();
        log.origin.commit = content.at("commit").get<std::string>();
        log.origin.assets = ReadAssets(content.at("assets"));
        log.seed = WholeNumber<uint32_t>(content.at("seed"));
        log.scene = content.at("scene").get<std::string>();
        for (const Json& row : content.at("preferences")) log.preferences.push_back(ReadPreference(row));
        for (const Json& run : content.at("frames")) {
            const int64_t micros = WholeNumber<int64_t>(run.at(0));
            const int64_t count = WholeNumber<int64_t>(run.at(1));
            if (micros <= 0 || count <= 0) throw std::invalid_argument("a frame run that is not positive");
            // A count is a few bytes of the file but eight of memory per frame: it is held to MaxFrames.
            if (count > MaxFrames - int64_t(log.frameMicros.size()))
                throw std::invalid_argument(fmt::format("more than {} frames", MaxFrames));
            log.frameMicros.insert(log.frameMicros.end(), size_t(count), micros);
        }
        int64_t previous = 0;
        for (const Json& row : content.at("events")) {
            log.events.push_back(ReadEvent(row));
            if (log.events.back().stage < previous) throw std::invalid_argument("events out of order");
            previous = log.events.back().stage;
        }
        log.endHash = ReadHash(content.at("endHash"));
        return log;
    } catch (const std::exception& why) {
        // A file with a good checksum but a bad shape was written by something other than this game.
        error = fmt::format("the replay file '{}' is damaged: {}", name, why.what());
        return std::nullopt;
    }
}

// Stages are stored relative to this moment: if recording starts at stage 120, an event of stage
// 123 is saved as 3. The listener captures this, so it must be removed before the recorder dies.
InputRecorder::InputRecorder(InputLog& log) : _log(log) {
    const int64_t start = Input::stageCount();
    Input::SetListener([this, start](const InputRecord& record) {
        InputRecord relative = record;
        relative.stage -= start;
        _log.events.push_back(relative);
    });
}

// Input has a single listener slot, and this empties it whoever filled it last.
InputRecorder::~InputRecorder() { Input::SetListener(nullptr); }

// Call it once for each Input stage, in order, or lengths and event stages drift apart.
void InputRecorder::AfterFrame(int64_t frameMicros) { _log.frameMicros.push_back(frameMicros); }

// Call this before the frame's Input stage, and only while frames remain, since the index is not
// checked. The third call queues the events of stage 2 and returns frameMicros[2]. It counts its
// own frames, so Input's stage count need not start at 0.
int64_t InputReplay::BeginFrame() {
    while (_event < _log.events.size() && _log.events[_event].stage == int64_t(_frame))
        Input::Queue(_log.events[_event++]);
    return _log.frameMicros[_frame++];
}

}  // namespace fw
