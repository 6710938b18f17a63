#include <gtest/gtest.h>

#include <memory>

#include "app/launcher/Launcher.h"
#include "platform/app/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

namespace {

// Counts the copies of what a scene's routines, tweens and delayed calls hold that are still alive.
int heldAlive = 0;
struct Held {
    Held() { ++heldAlive; }
    ~Held() { --heldAlive; }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};

fw::Routine HoldInFrame(std::shared_ptr<Held> held) {
    co_await fw::Wait(1000.0f);
    held.reset();
}

// Starts work that outlives the run: a routine waiting in its frame, an owned tween, an owned delayed
// call, and a tween that belongs to no object.
class HoldsPastTheRun : public fw::Behaviour {
public:
    void Start() override {
        auto held = std::make_shared<Held>();
        StartRoutine(HoldInFrame(held));
        fw::Tweens::Value(0.0f, 1.0f, 1000.0f, [held](float) {}, this);
        fw::Tweens::After(1000.0f, [held] {}, this);
        fw::Tweens::Value(0.0f, 1.0f, 1000.0f, [held](float) {}, nullptr);
    }
};

}  // namespace

FW_REGISTER_COMPONENT(HoldsPastTheRun)

TEST(Launcher, AHeadlessRunFreesWhatTheScenesRoutinesTweensAndDelayedCallsHold) {
    fw::Engine::Reset();
    fw::SceneManager::RegisterBuilder("holds-past-the-run",
                                      [](fw::Scene& s) { s.CreateObject("holder").AddComponent<HoldsPastTheRun>(); });
    CommandLine line;
    line.scene = "holds-past-the-run";
    line.headless = true;
    line.frames = 3;
    line.prefs = ":memory:";

    EXPECT_EQ(RunGame(line), 0);
    EXPECT_EQ(fw::SceneManager::ActiveScene(), nullptr);
    EXPECT_EQ(heldAlive, 0) << "a routine's frame or a tween's callback outlived the run";
    fw::Engine::Reset();
}
