#pragma once
// The touch log of a run: what a replay needs to play the run again frame for frame, and what it needs
// to prove that it did. It holds the build that recorded it and a hash of every asset file the run
// read, the seed, the scene, the preference store as the run began, the length of every frame, every
// input event with the Input stage that applied it (Input::SetListener hears them) and the scene hash
// the run ended in.
//
// The file is JSON with a checksum of its content, so that a damaged or cut file is refused rather
// than played into a different game:
//
//   {"format": "fencewright input log", "formatVersion": 2, "version": "...", "commit": "...",
//    "assets": [["scenes/game.json", "16 hex digits"], ...], "seed": 1, "scene": "game",
//    "preferences": [["LEVEL", "int", 0], ...], "frames": [[16667, 3600], ...],   // [micros, count] runs
//    "events": [[stage, "down"|"move"|"up"|"cancel"|"hover", source, x, y] | [stage, "button", b, down]
//               | [stage, "key", "b"] | [stage, "focus", focused], ...],
//    "endHash": "16 hex digits", "checksum": "16 hex digits"}
//
// Floats are written so that they read back bit for bit. A file whose numbers do not fit their fields,
// that nests deeper than a log does or that claims more than MaxFrames frames is refused as damaged,
// even under a right checksum; one of more than MaxBytes, or that is no regular file (a pipe, a device),
// is not read at all. A run too long for those bounds is refused when its log is saved. A log of another
// format version is refused, naming both: no log of an older format is kept anywhere that a replay would
// still need to read.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"

namespace fw {

// The build and the asset files a run was played on. A replay on others still plays, but may end
// elsewhere, so it says which of them differ.
struct RunOrigin {
    std::string version;                     // of the game
    std::string commit;                      // the game was built from, "unknown" outside a git checkout
    std::map<std::string, uint64_t> assets;  // every asset file the run read, by path: its content's hash

    // What differs from the `recorded` origin, in words for one line ("another build (...)", "other
    // asset files: ..." naming each file); empty when nothing does.
    std::string DifferencesFrom(const RunOrigin& recorded) const;
};

struct InputLog {
    static constexpr int32_t FormatVersion = 2;
    // Two hours of play at 60 frames a second, eight bytes of memory each: far longer than anyone
    // records a run to look at again (a headless run stops after ten minutes unless told otherwise).
    static constexpr int64_t MaxFrames = int64_t(2) * 60 * 60 * 60;
    // A recorded run takes under 100 bytes a frame; the parsed file takes a few times its size.
    static constexpr uintmax_t MaxBytes = 64 * 1024 * 1024;

    RunOrigin origin;                          // of the recording
    uint32_t seed = 1;
    std::string scene;
    std::vector<PreferenceEntry> preferences;  // the store when the run began
    std::vector<int64_t> frameMicros;          // the length of each frame, in order
    std::vector<InputRecord> events;           // in the order they were queued
    uint64_t endHash = 0;                      // the scene hash the run ended in

    // Returns false and says why when the file cannot be written.
    bool Save(const std::filesystem::path& file, std::string& error) const;
    // Refuses, saying why, a file that is missing, damaged, not a log, or of another format version.
    static std::optional<InputLog> Load(const std::filesystem::path& file, std::string& error);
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
