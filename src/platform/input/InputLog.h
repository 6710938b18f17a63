#pragma once
// The touch log of a run: what a replay needs to play the run again frame for frame. It holds the build
// that recorded it, the seed, the scene, the preference store as the run began, the length of every
// frame and every input event with the Input stage that applied it (Input::SetListener hears them).
//
// The file is JSON with a checksum of its content, so that a damaged or cut file is refused rather
// than played into a different game:
//
//   {"format": "fencewright input log", "formatVersion": 1, "version": "...", "seed": 1, "scene": "game",
//    "preferences": [["LEVEL", "int", 0], ...], "frames": [[16667, 3600], ...],   // [micros, count] runs
//    "events": [[stage, "down"|"move"|"up"|"cancel"|"hover", source, x, y] | [stage, "button", b, down]
//               | [stage, "key", "b"], ...],
//    "checksum": "16 hex digits"}
//
// Floats are written so that they read back bit for bit. A file whose numbers do not fit their fields,
// that nests deeper than a log does or that holds more than a day of frames at 60 a second is refused
// as damaged, even under a right checksum.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"

namespace fw {

struct InputLog {
    static constexpr int32_t FormatVersion = 1;

    std::string version;                       // of the build that recorded it
    uint32_t seed = 1;
    std::string scene;
    std::vector<PreferenceEntry> preferences;  // the store when the run began
    std::vector<int64_t> frameMicros;          // the length of each frame, in order
    std::vector<InputRecord> events;           // in the order they were queued

    // Returns false and says why when the file cannot be written.
    bool Save(const std::filesystem::path& file, std::string& error) const;
    // Refuses, saying why, a file that is missing, damaged, not a log, or recorded by another version
    // than `expectedVersion`.
    static std::optional<InputLog> Load(const std::filesystem::path& file, const std::string& expectedVersion,
                                        std::string& error);
};

// Records a run: every queued input event and every frame's length, until it is destroyed.
class InputRecorder {
public:
    explicit InputRecorder(InputLog& log);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // After each frame: notes how long it was.
    void AfterFrame(int64_t frameMicros);

private:
    InputLog& _log;
};

// Plays a log back: before each frame, queues the events that its Input stage applied when recorded.
class InputReplay {
public:
    explicit InputReplay(const InputLog& log) : _log(log) {}

    bool Done() const { return _frame >= _log.frameMicros.size(); }
    // Queues frame's events and returns its length; call only while !Done().
    int64_t BeginFrame();

private:
    const InputLog& _log;
    size_t _frame = 0;
    size_t _event = 0;
};

}  // namespace fw
