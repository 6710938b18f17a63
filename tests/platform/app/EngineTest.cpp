#include "platform/app/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL.h>

#include <filesystem>
#include <unistd.h>

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/object/Scene.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/routine/Routine.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "support/EngineFixture.h"

namespace fw {
namespace {

class EngineHooksTest : public EngineFixture {
protected:
    void TearDown() override {
        for (int id : _ids) Engine::RemoveHook(id);
        EngineFixture::TearDown();
    }
    int Hook(Stage stage, std::string name, int order = 0) {
        const int id = Engine::AddHook(stage, [this, name] { heard.push_back(name); }, order);
        _ids.push_back(id);
        return id;
    }
    void Keep(int id) { _ids.push_back(id); }

    std::vector<std::string> heard;

private:
    std::vector<int> _ids;
};

TEST_F(EngineHooksTest, AFrameRunsItsStagesInOrder) {
    for (auto [stage, name] : {std::pair{Stage::Render, "render"}, {Stage::SceneUnload, "unload"},
                               {Stage::Animation, "animation"}, {Stage::Tweens, "tweens"},
                               {Stage::Routines, "routines"}, {Stage::Input, "input"}, {Stage::Physics, "physics"},
                               {Stage::Reset, "reset"}})
        Hook(stage, name);
    SceneManager::LoadScene("test");
    Engine::RunFrame(Time::FixedStepMicros);
    EXPECT_EQ(heard, (std::vector<std::string>{"physics", "input", "routines", "tweens", "animation", "unload", "render"}));
    heard.clear();
    Engine::Reset();
    EXPECT_EQ(heard, std::vector<std::string>{"reset"});
}

TEST_F(EngineHooksTest, NegativeOrdersRunBeforeTheStagesServicesTheOthersAfter) {
    Hook(Stage::Tweens, "after, added first", 1);
    Hook(Stage::Tweens, "after, order 1", 1);
    Hook(Stage::Tweens, "before, order -1", -1);
    Hook(Stage::Tweens, "after, order 0", 0);
    Hook(Stage::Tweens, "before, order -5", -5);
    Tweens::After(0.0f, [this] { heard.push_back("delayed call"); });
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"before, order -5", "before, order -1", "delayed call", "after, order 0",
                                               "after, added first", "after, order 1"}));
}

TEST_F(EngineHooksTest, HooksAddedOrRemovedWhileHooksRunTakeEffectSafely) {
    const int removedBeforeItsTurn = Hook(Stage::Tweens, "removed", 2);
    int self = 0;
    int run = 0;
    self = Engine::AddHook(Stage::Tweens, [&] {
        heard.push_back("first run " + std::to_string(++run));
        if (run == 1) {
            Engine::RemoveHook(removedBeforeItsTurn);
            Hook(Stage::Tweens, "added", 1);
            // Added and removed within one run: it never runs.
            Engine::RemoveHook(Engine::AddHook(Stage::Tweens, [this] { heard.push_back("never"); }));
        } else {
            // Removing the hook that runs leaves it whole until it returns.
            Engine::RemoveHook(self);
            heard.push_back("still here after removing itself");
        }
    });
    Keep(self);
    Frames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"first run 1"});
    heard.clear();
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first run 2", "still here after removing itself", "added"}));
    heard.clear();
    Frames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"added"});
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

// Counts what each stage did for it: its hooks, a routine stepping every 0.1 s, a tween and a delayed call.
class PauseProbe : public Behaviour {
public:
    int fixedUpdates = 0, updates = 0, lateUpdates = 0, routineSteps = 0;
    float tweened = 0.0f;
    bool delayedCallRan = false;

    void Start() override {
        StartRoutine(Ticks(&routineSteps));
        Tweens::Value(0.0f, 1.0f, 1.0f, [this](float v) { tweened = v; }, this);
        Tweens::After(0.5f, [this] { delayedCallRan = true; }, this);
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }

private:
    static Routine Ticks(int* steps) {
        for (;;) {
            co_await Wait(0.1f);
            ++*steps;
        }
    }
};

struct PauseSnapshot {
    int64_t time, unscaledTime;
    int fixedUpdates, updates, lateUpdates, routineSteps;
    float tweened;
    bool delayedCallRan;
    bool operator==(const PauseSnapshot&) const = default;
};

PauseSnapshot SnapshotOf(const PauseProbe& p) {
    return {Time::timeMicros(), Time::unscaledTimeMicros(), p.fixedUpdates, p.updates, p.lateUpdates,
            p.routineSteps, p.tweened, p.delayedCallRan};
}

void SendFocus(Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    SdlInput::Translate(e);
}

using EnginePause = EngineFixture;

TEST_F(EnginePause, WhileTheWindowIsAwayOrThePauseIsHeldNoSimulatedTimePassesAndNothingOfTheGameRuns) {
    PauseProbe& probe = scene().CreateObject("probe").AddComponent<PauseProbe>();
    Frames(12);  // 0.2 s: the routine has stepped, the tween moved, the delayed call waits
    ASSERT_GT(probe.routineSteps, 0);
    ASSERT_GT(probe.tweened, 0.0f);
    ASSERT_FALSE(probe.delayedCallRan);

    SendFocus(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(1);  // its Input stage loses the focus; the frame itself still runs
    EXPECT_TRUE(Engine::IsPaused());
    const PauseSnapshot left = SnapshotOf(probe);
    const int64_t frames = Time::frameCount();
    Frames(600);  // ten seconds away, and frames of any length count for nothing
    Engine::RunFrame(Time::MaxFrameMicros);
    EXPECT_EQ(SnapshotOf(probe), left);
    EXPECT_EQ(Time::frameCount(), frames + 601);

    SendFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
    Engine::SetPaused(true);  // held beyond the return, as the game's "tap to continue" does
    Frames(60);
    EXPECT_EQ(SnapshotOf(probe), left);

    Engine::SetPaused(false);
    EXPECT_FALSE(Engine::IsPaused());
    Frames(30);
    EXPECT_EQ(Time::timeMicros(), left.time + 30 * Time::FrameMicros60);
    EXPECT_GT(probe.updates, left.updates);
    EXPECT_GT(probe.fixedUpdates, left.fixedUpdates);
    EXPECT_GT(probe.routineSteps, left.routineSteps);
    EXPECT_TRUE(probe.delayedCallRan);  // 0.2 s before leaving and 0.5 s after coming back

    Engine::SetPaused(true);
    Engine::Reset();
    EXPECT_FALSE(Engine::IsPaused());
}

// The write-ahead log beside the store is emptied into the file by the frame that loses the focus.
TEST_F(EnginePause, LosingTheFocusFlushesThePreferenceStore) {
    std::string pattern = (std::filesystem::temp_directory_path() / "fw-pause-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    PlayerPrefs::Open(dir / "prefs.sqlite");
    PlayerPrefs::SetInt("LEVEL", 3);
    const std::filesystem::path wal = dir / "prefs.sqlite-wal";
    ASSERT_GT(std::filesystem::file_size(wal), 0u);
    Frames(1);
    EXPECT_GT(std::filesystem::file_size(wal), 0u) << "a frame in focus leaves the store alone";

    SendFocus(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(1);
    EXPECT_EQ(std::filesystem::file_size(wal), 0u);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL"), 3);
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fw
