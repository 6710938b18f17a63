#include "app/launcher/Launcher.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "BuildCommit.h"
#include "app/autoplay/AutoplayPlayer.h"
#include "app/launcher/LevelSoak.h"
#include "app/launcher/OutputFiles.h"
#include "core/LevelManager.h"
#include "core/StateManager.h"
#include "platform/app/Engine.h"
#include "platform/app/Window.h"
#include "platform/app/WindowLoop.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/AssetReads.h"
#include "platform/assets/AssetValidation.h"
#include "platform/audio/Audio.h"
#include "platform/audio/WavFile.h"
#include "platform/assets/SceneHash.h"
#include "platform/files/Paths.h"
#include "platform/input/Input.h"
#include "platform/input/InputLog.h"
#include "platform/log/Log.h"
#include "platform/object/Scene.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "wires/WireDebug.h"

namespace {

// Without --frames a headless run stops when the level ends, or after ten minutes of play at the latest.
constexpr int MaxHeadlessFrames = 10 * 60 * 60;
// A headless autoplay run says how it goes every ten simulated seconds.
constexpr int StatusFrames = 10 * 60;

bool LevelEnded() {
    StateManager* state = StateManager::Instance();
    return state && (state->CurrentState() == GameState::OnWin || state->CurrentState() == GameState::OnLose);
}

const char* Result() {
    StateManager* state = StateManager::Instance();
    if (!state) return "no level";
    switch (state->CurrentState()) {
    case GameState::OnWin: return "won";
    case GameState::OnLose: return "lost";
    default: return "not ended";
    }
}

// What a run has besides the scene: who plays it, and the touch log it writes or plays back.
struct Session {
    std::unique_ptr<AutoplayPlayer> autoplay;
    std::optional<fw::InputLog> replayLog;
    std::unique_ptr<fw::InputReplay> replay;
    fw::InputLog recordLog;
    std::unique_ptr<fw::InputRecorder> recorder;
    int frame = 0;
};

// The developer's fence break: the B key, in a window or pressed by --break-fence after its frame. It
// goes through the input like any key, so that a recording holds it.
void BreakFenceIfAsked(const CommandLine& line, int frame) {
    if (line.breakFence && frame == *line.breakFence) fw::Input::QueueKey('b');
    if (fw::Input::GetKeyDown('b')) Main::Scripts::GamePlay::WireSystem::WireDebug::BreakFirstWholeSegment();
}

// After every frame, whatever runs it.
void AfterFrame(const CommandLine& line, Session& session, int64_t frameMicros) {
    ++session.frame;
    if (session.recorder) session.recorder->AfterFrame(frameMicros);
    if (session.autoplay) session.autoplay->AfterFrame();
    BreakFenceIfAsked(line, session.frame);
}

int RunHeadless(const CommandLine& line, Session& session) {
    const int frames = session.replay ? int(session.replayLog->frameMicros.size())
                                      : line.frames.value_or(MaxHeadlessFrames);
    const bool statusLines = session.autoplay && !line.frames;
    for (int frame = 0; frame < frames; ++frame) {
        const int64_t micros = session.replay ? session.replay->BeginFrame() : fw::Time::FrameMicros60;
        fw::Engine::RunFrame(micros);
        if (!fw::SceneManager::ActiveScene()) {
            fw::Log::Error("no scene is loaded any more");
            return 1;
        }
        AfterFrame(line, session, micros);
        if (statusLines && session.frame % StatusFrames == 0) {
            std::printf("%s\n", session.autoplay->StatusLine().c_str());
            std::fflush(stdout);
        }
        if (!line.frames && !session.replay && LevelEnded()) break;
    }
    if (statusLines) {
        std::printf("%s\n", session.autoplay->StatusLine().c_str());
        std::printf("result: %s after %.1f s of play, %s\n", Result(), session.frame / 60.0,
                    session.autoplay->HowClose().c_str());
    }
    if (!line.frames && !session.replay && !LevelEnded())
        fw::Log::Warning("Stopped after ten minutes of play: the level had not ended.");
    return 0;
}

// The layout the level manager has just shown: it mends the stored index as it shows one.
int32_t ShownLayout() { return fw::PlayerPrefs::GetInt(LevelManager::LevelKey, -1); }

// The soak: the autoplay player plays level after level, each sampled as it loads (a reloaded scene
// has a new state manager) and told when its result shows. A level that has not ended after ten
// minutes of play stops the soak: nobody would press anything any more.
int RunLevels(const CommandLine& line, Session& session) {
    LevelSoak soak(*line.levels);
    fw::Ref<StateManager> level = StateManager::Instance();
    if (!level) {
        fw::Log::Error("scene '{}' has no level (no StateManager) to play", line.scene);
        return 1;
    }
    soak.LevelLoaded(*fw::SceneManager::ActiveScene(), ShownLayout());
    int levelFrames = 0;
    int endedAt = -1;  // the level's frame its result showed on
    while (!soak.Done()) {
        fw::Engine::RunFrame(fw::Time::FrameMicros60);
        const fw::Scene* scene = fw::SceneManager::ActiveScene();
        if (!scene) {
            fw::Log::Error("no scene is loaded any more");
            return 1;
        }
        AfterFrame(line, session, fw::Time::FrameMicros60);
        ++levelFrames;
        if (!level) {
            level = StateManager::Instance();
            if (!level) {
                fw::Log::Error("the reloaded scene has no level (no StateManager) to play");
                return 1;
            }
            soak.LevelLoaded(*scene, ShownLayout());
            levelFrames = 0;
            endedAt = -1;
        } else if (endedAt < 0 && LevelEnded()) {
            endedAt = levelFrames;
            std::printf("%s\n", soak.LevelEnded(Result(), levelFrames / 60.0).c_str());
            std::fflush(stdout);
        } else if (endedAt < 0 && levelFrames >= MaxHeadlessFrames) {
            std::printf("soak: level %d had not ended after ten minutes of play\n", soak.LevelsEnded() + 1);
            return 1;
        } else if (endedAt >= 0 && levelFrames - endedAt >= StatusFrames) {
            std::printf("soak: no level loaded in the ten seconds after level %d ended\n", soak.LevelsEnded());
            return 1;
        }
    }
    std::printf("%s\n", soak.Verdict().c_str());
    return soak.Flat() ? 0 : 1;
}

// A window on the screen, or offscreen for a screenshot. Returns nullopt when no window can be opened.
std::optional<int> RunInWindow(const CommandLine& line, Session& session) {
    fw::Window window;
    fw::WindowSettings settings;
    settings.headless = line.headless;
    if (!window.Open(settings)) return std::nullopt;
    fw::WindowLoopSettings loop;
    // An offscreen run plays exactly as a headless one: frames of 1/60 s.
    loop.fixedFrames = line.headless;
    loop.frames = line.frames.value_or(line.screenshot ? 1 : -1);
    if (line.screenshot) loop.screenshot = *line.screenshot;
    // A window plays its sound on the machine's audio device; an offscreen one mixes as a headless run.
    struct DeviceRun {
        explicit DeviceRun(bool open) : opened(open && fw::Audio::OpenDevice()) {}
        ~DeviceRun() {
            if (opened) fw::Audio::CloseDevice();
        }
        bool opened;
    } device(!line.headless);
    int64_t clockBefore = fw::Time::unscaledTimeMicros();
    loop.afterFrame = [&] {
        const int64_t clock = fw::Time::unscaledTimeMicros();
        AfterFrame(line, session, clock - clockBefore);
        clockBefore = clock;
    };
    const bool ok = fw::RunWindowLoop(window, loop);
    window.Close();
    return ok ? 0 : 1;
}

// Prints each problem of the file on one line, or "ok"; non-zero when there is any.
int Validate(const std::string& file) {
    const fw::AssetProblems problems = fw::ValidateAssetFile(file);
    for (const fw::AssetProblem& problem : problems) std::printf("%s\n", problem.ToString().c_str());
    if (problems.empty()) std::printf("ok\n");
    return problems.empty() ? 0 : 1;
}

// A replay starts from the store its recording started from, kept in memory so that the player's own
// store is never touched by it.
void RestorePreferences(const fw::InputLog& log) {
    fw::PlayerPrefs::OpenInMemory();
    for (const fw::PreferenceEntry& entry : log.preferences) {
        if (const auto* i = std::get_if<int32_t>(&entry.value)) fw::PlayerPrefs::SetInt(entry.key, *i);
        else if (const auto* f = std::get_if<float>(&entry.value)) fw::PlayerPrefs::SetFloat(entry.key, *f);
        else fw::PlayerPrefs::SetString(entry.key, std::get<std::string>(entry.value));
    }
}

// Keeps the content hash of every asset file the run reads while it lives, for the touch log: what the
// loader read, not a list of paths that could miss one.
class AssetHearing {
public:
    explicit AssetHearing(std::map<std::string, uint64_t>& assets) {
        fw::AssetReads::SetListener([&assets](const std::string& file, uint64_t hash) { assets.emplace(file, hash); });
    }
    ~AssetHearing() { fw::AssetReads::SetListener(nullptr); }
    AssetHearing(const AssetHearing&) = delete;
    AssetHearing& operator=(const AssetHearing&) = delete;
};

// The end of a replay: whether it ended where its recording did. A replay on another build or other
// asset files than the recording's says so first, once, since that is where a difference comes from.
int ReplayVerdict(const fw::InputLog& recorded, const fw::RunOrigin& replayed, uint64_t endHash) {
    const std::string differences = replayed.DifferencesFrom(recorded.origin);
    if (!differences.empty()) fw::Log::Warning("replay: recorded with {}; it may end elsewhere", differences);
    const std::string hash = fw::SceneHash::Text(endHash);
    if (endHash == recorded.endHash) {
        std::printf("replay: verified, scene hash %s\n", hash.c_str());
        std::fflush(stdout);
        return 0;
    }
    std::printf("replay: differs: recorded %s, replayed %s\n", fw::SceneHash::Text(recorded.endHash).c_str(),
                hash.c_str());
    std::fflush(stdout);
    return 3;
}

// However a run ends, the scene goes with everything its routines, tweens and delayed calls hold, and
// the preference store closes. Unloading the scene alone is not enough: a routine's frame waits in the
// scheduler until the Reset stage frees it.
struct RunEnd {
    RunEnd() = default;
    RunEnd(const RunEnd&) = delete;
    RunEnd& operator=(const RunEnd&) = delete;
    ~RunEnd() {
        fw::Engine::Reset();
        fw::PlayerPrefs::Close();
    }
};

}  // namespace

const char* BuildVersion() { return FW_VERSION; }

const char* BuildCommit() { return FW_BUILD_COMMIT; }

int RunGame(const CommandLine& line) {
    if (line.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (line.validate) return Validate(*line.validate);
    // Without --prefs a run keeps the player's own store, in the player's data folder.
    const std::filesystem::path playerData =
        line.prefs || line.replay ? std::filesystem::path() : fw::Paths::UserDataDir();
    if (const std::string why = WhyOutputsCannotBeWritten(line, fw::AssetDatabase::Root(), playerData); !why.empty()) {
        fw::Log::Error("{}", why);
        return 1;
    }
    Session session;
    CommandLine run = line;
    if (line.replay) {
        std::string error;
        session.replayLog = fw::InputLog::Load(*line.replay, error);
        if (!session.replayLog) {
            fw::Log::Error("{}", error);
            return 1;
        }
        run.headless = true;
        run.scene = session.replayLog->scene;
        run.seed = session.replayLog->seed;
    }
    const RunEnd end;
    fw::Random::InitState(run.seed.value_or(1));
    if (session.replayLog) RestorePreferences(*session.replayLog);
    else if (run.prefs) fw::PlayerPrefs::Open(*run.prefs);
    // Before the scene loads, so that the level manager shows them, and before a recording takes the
    // store, so that its replay starts there too.
    if (run.level) fw::PlayerPrefs::SetInt(LevelManager::LevelTextKey, *run.level);
    if (run.layout) fw::PlayerPrefs::SetInt(LevelManager::LevelKey, *run.layout);

    fw::RunOrigin origin{BuildVersion(), BuildCommit(), {}};
    const AssetHearing hearing(origin.assets);
    if (run.record) {
        session.recordLog.seed = run.seed.value_or(1);
        session.recordLog.scene = run.scene;
        session.recordLog.preferences = fw::PlayerPrefs::Store().Entries();
    }
    std::string error;
    // The whole mix of the run, frame by frame from the scene's first: opened before the scene loads,
    // closed (header completed) after the run's last frame.
    fw::WavFile audioOut;
    struct SinkEnd {
        ~SinkEnd() { fw::Audio::SetSink({}); }
    } sinkEnd;
    if (run.audioOut) {
        if (!audioOut.Open(*run.audioOut, error)) {
            fw::Log::Error("{}", error);
            return 1;
        }
        fw::Audio::SetSink([&audioOut](const float* stereo, int32_t frames) { audioOut.Write(stereo, frames); });
    }
    if (!fw::SceneManager::LoadSceneNow(run.scene, &error)) return 1;  // the loader logged why

    if (session.replayLog) session.replay = std::make_unique<fw::InputReplay>(*session.replayLog);
    if (run.record) session.recorder = std::make_unique<fw::InputRecorder>(session.recordLog);
    if (run.autoplay != AutoplayMode::Off)
        session.autoplay = std::make_unique<AutoplayPlayer>(run.autoplay, run.seed.value_or(1));

    int code = 0;
    if (run.levels) {
        code = RunLevels(run, session);
    } else if (!run.headless || run.screenshot) {
        const std::optional<int> windowed = RunInWindow(run, session);
        if (windowed) {
            code = *windowed;
        } else if (run.screenshot) {
            fw::Log::Error("no window could be opened, so no screenshot can be taken");
            code = 1;
        } else {
            fw::Log::Warning("no window could be opened: playing headless instead");
            run.headless = true;
            code = RunHeadless(run, session);
        }
    } else {
        code = RunHeadless(run, session);
    }
    if (run.audioOut && !audioOut.Close(error)) {
        fw::Log::Error("{}", error);
        code = 1;
    }
    session.recorder.reset();
    // The end state, to compare runs of one seed or a recording and its replay across builds and machines.
    const fw::Scene* scene = fw::SceneManager::ActiveScene();
    if (code == 0 && (run.record || session.replayLog) && !scene) {
        fw::Log::Error("the run ended with no scene, so it has no end state to record or to check");
        code = 1;
    }
    if (code != 0) return code;
    const uint64_t endHash = scene ? fw::SceneHash::Of(*scene) : 0;
    if (session.replayLog) return ReplayVerdict(*session.replayLog, origin, endHash);
    if (run.record) {
        session.recordLog.origin = origin;
        session.recordLog.endHash = endHash;
        if (!session.recordLog.Save(*run.record, error)) {
            fw::Log::Error("{}", error);
            return 1;
        }
    }
    if (scene && (run.headless || run.record)) std::printf("scene hash %s\n", fw::SceneHash::Text(endHash).c_str());
    return 0;
}
