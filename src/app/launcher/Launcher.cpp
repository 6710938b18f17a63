#include "app/launcher/Launcher.h"

#include <cstdio>
#include <optional>

#include "app/autoplay/AutoplayPlayer.h"
#include "core/StateManager.h"
#include "platform/app/Engine.h"
#include "platform/app/Window.h"
#include "platform/app/WindowLoop.h"
#include "platform/assets/AssetValidation.h"
#include "platform/assets/SceneHash.h"
#include "platform/log/Log.h"
#include "platform/object/Scene.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Random.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "wires/WireDebug.h"

namespace {

// Without --frames a headless run stops when the level ends, or after ten minutes of play at the latest.
constexpr int MaxHeadlessFrames = 10 * 60 * 60;

bool LevelEnded() {
    StateManager* state = StateManager::Instance();
    return state && (state->CurrentState() == GameState::OnWin || state->CurrentState() == GameState::OnLose);
}

// The developer's fence break: at the frame given by --break-fence, or on the B key in a window.
void BreakFenceIfAsked(const CommandLine& line, int frame) {
    const bool atFrame = line.breakFence && frame == *line.breakFence;
    if (atFrame || fw::Input::GetKeyDown('b'))
        Main::Scripts::GamePlay::WireSystem::WireDebug::BreakFirstWholeSegment();
}

int RunHeadless(const CommandLine& line) {
    AutoplayPlayer autoplay;
    const int frames = line.frames.value_or(MaxHeadlessFrames);
    for (int frame = 0; frame < frames; ++frame) {
        fw::Engine::RunFrame(fw::Time::FrameMicros60);
        if (!fw::SceneManager::ActiveScene()) {
            fw::Log::Error("no scene is loaded any more");
            return 1;
        }
        if (line.autoplay) autoplay.AfterFrame();
        BreakFenceIfAsked(line, frame + 1);
        if (!line.frames && LevelEnded()) return 0;
    }
    if (!line.frames) fw::Log::Info("Stopped after ten minutes of play: the level had not ended.");
    return 0;
}

// A window on the screen, or offscreen for a screenshot. Returns nullopt when no window can be opened.
std::optional<int> RunInWindow(const CommandLine& line) {
    fw::Window window;
    fw::WindowSettings settings;
    settings.headless = line.headless;
    if (!window.Open(settings)) return std::nullopt;
    AutoplayPlayer autoplay;
    fw::WindowLoopSettings loop;
    // An offscreen run plays exactly as a headless one: frames of 1/60 s.
    loop.fixedFrames = line.headless;
    loop.frames = line.frames.value_or(line.screenshot ? 1 : -1);
    if (line.screenshot) loop.screenshot = *line.screenshot;
    int frame = 0;
    loop.afterFrame = [&] {
        if (line.autoplay) autoplay.AfterFrame();
        BreakFenceIfAsked(line, ++frame);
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

int RunGame(const CommandLine& line) {
    if (line.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (line.validate) return Validate(*line.validate);
    const RunEnd end;
    fw::Random::InitState(line.seed.value_or(1));
    if (line.prefs)
        fw::PlayerPrefs::Open(*line.prefs);

    std::string error;
    if (!fw::SceneManager::LoadSceneNow(line.scene, &error)) return 1;  // the loader logged why

    int code = 0;
    if (!line.headless || line.screenshot) {
        const std::optional<int> windowed = RunInWindow(line);
        if (windowed) {
            code = *windowed;
        } else if (line.screenshot) {
            fw::Log::Error("no window could be opened, so no screenshot can be taken");
            code = 1;
        } else {
            fw::Log::Warning("no window could be opened: playing headless instead");
            code = RunHeadless(line);
        }
    } else {
        code = RunHeadless(line);
    }
    // The end state of a headless run, to compare runs of one seed across builds and machines.
    if (line.headless && code == 0)
        if (const fw::Scene* scene = fw::SceneManager::ActiveScene())
            std::printf("scene hash %s\n", fw::SceneHash::Text(fw::SceneHash::Of(*scene)).c_str());
    return code;
}
