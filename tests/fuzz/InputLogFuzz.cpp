// Replay files (the touch logs that --replay reads). The bytes are loaded as they are, which mostly
// tries the parser and the checksum; then, when they are a JSON object, once more under their right
// checksum and this format version, as a file written by some other program would be, which tries
// every field. A log that loads is played back through the input as a replay plays it, and then its
// first frames through the game as a replay runs it: its scene, its seed, its store and its touches.

#include <cstdio>

#include <fmt/format.h>
#include <nlohmann/json.hpp>


#include "FuzzGame.h"
#include "FuzzSupport.h"
#include "platform/input/Input.h"
#include "platform/input/InputLog.h"
#include "platform/math/Hash.h"
#include "platform/object/Scene.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Random.h"

namespace {

// Played back at most: enough to reach every event of a small log, few enough to stay quick.
constexpr int ReplayFrames = 2000;
// Game frames per log: the start screen, START and the first steps of the opening walk.
constexpr int GameFrames = 90;

void Write(const std::filesystem::path& file, std::string_view bytes) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

void PlayInTheGame(const fw::InputLog& log) {
    fw::fuzz::ResetGame();
    fw::Random::InitState(log.seed);
    fw::PlayerPrefs::OpenInMemory();
    for (const fw::PreferenceEntry& entry : log.preferences) {
        if (const auto* i = std::get_if<int32_t>(&entry.value)) fw::PlayerPrefs::SetInt(entry.key, *i);
        else if (const auto* f = std::get_if<float>(&entry.value)) fw::PlayerPrefs::SetFloat(entry.key, *f);
        else fw::PlayerPrefs::SetString(entry.key, std::get<std::string>(entry.value));
    }
    std::string error;
    if (fw::SceneManager::LoadSceneNow(log.scene, &error)) {
        fw::InputReplay replay(log);
        for (int frame = 0; frame < GameFrames && !replay.Done(); ++frame) fw::Engine::RunFrame(replay.BeginFrame());
    }
    fw::fuzz::ResetGame();
}

void LoadAndReplay(const std::filesystem::path& file) {
    std::string error;
    const std::optional<fw::InputLog> log = fw::InputLog::Load(file, error);
    if (!log) return;
    PlayInTheGame(*log);
    fw::Input::Reset();
    fw::InputReplay replay(*log);
    for (int frame = 0; frame < ReplayFrames && !replay.Done(); ++frame) {
        (void)replay.BeginFrame();
        fw::Input::Update();
    }
    fw::Input::Reset();
}

// The content signed as the game signs it: this format version, and the checksum of the dump without it.
// Nesting deeper than any log has is left as it is, as the loader refuses it before it dumps anything.
std::optional<std::string> Signed(std::string_view bytes) {
    bool deep = false;
    nlohmann::json content = nlohmann::json::parse(
        bytes, [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) { return !(deep |= depth > 16); },
        false);
    if (deep || content.is_discarded() || !content.is_object()) return std::nullopt;
    content["format"] = "fencewright input log";
    content["formatVersion"] = fw::InputLog::FormatVersion;
    content.erase("checksum");
    content["checksum"] = fmt::format("{:016x}", fw::Fnv1a(content.dump()));
    return content.dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fw::fuzz::SilenceLog();
    fw::fuzz::UseShippedAssets();
    fw::fuzz::EmptyScratchDir();
    const std::filesystem::path file = fw::fuzz::ScratchDir() / "run.log";
    Write(file, fw::fuzz::Text(data, size));
    LoadAndReplay(file);
    if (const std::optional<std::string> content = Signed(fw::fuzz::Text(data, size))) {
        Write(file, *content);
        LoadAndReplay(file);
    }
    return 0;
}
