#include "platform/app/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/Scene.h"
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
