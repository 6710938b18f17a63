/*
 * Checks that a scene lists a component under a frame stage only if its class has a use for that
 * stage. The set of hooks is worked out per class at compile time, hence the static_asserts, while
 * the scene's lists are searched at run time by component id. Counters in the small test classes
 * then confirm that the lists match the calls made.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/object/Scene.h"
#include "platform/physics/SphereCollider.h"

namespace fw {
namespace {

class Quiet final : public Behaviour {};
class Ticker : public Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};
// Declares no hook itself, so the detection has to find the Update that it inherits.
class InheritedTicker final : public Ticker {};
class Starter final : public Behaviour {
public:
    int starts = 0;
    void Start() override { ++starts; }
};

class FrameHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::RegisterBuilder("frame-hooks", [](Scene&) {});
        ASSERT_TRUE(SceneManager::LoadSceneNow("frame-hooks"));
    }
    void TearDown() override { Engine::Reset(); }
    static Scene& scene() { return *SceneManager::ActiveScene(); }
    static bool Listed(FrameHooks stage, const Component& c) {
        const auto& list = scene().liveComponents(stage);
        return std::find(list.begin(), list.end(), c.Id()) != list.end();
    }
};

TEST_F(FrameHooksTest, AStageCallsOnlyTheComponentsWhoseClassOverridesItsHook) {
    static_assert(Component::FrameHooksOf<Quiet>() == FrameHooksNone);
    static_assert(Component::FrameHooksOf<SphereCollider>() == FrameHooksNone);
    // UsesStart is set although neither class overrides Start: having Update is enough to be
    // listed for the Start stage too.
    static_assert(Component::FrameHooksOf<InheritedTicker>() == (UsesStart | UsesUpdate));
    static_assert(Component::FrameHooksOf<Starter>() == UsesStart);

    GameObject& go = scene().CreateObject("object");
    auto& quiet = go.AddComponent<Quiet>();
    auto& ticker = go.AddComponent<InheritedTicker>();
    auto& starter = go.AddComponent<Starter>();
    for (FrameHooks stage : {UsesStart, UsesFixedUpdate, UsesUpdate, UsesLateUpdate}) EXPECT_FALSE(Listed(stage, quiet));
    EXPECT_TRUE(Listed(UsesUpdate, ticker));
    EXPECT_FALSE(Listed(UsesLateUpdate, ticker));
    EXPECT_FALSE(Listed(UsesUpdate, starter));

    Engine::RunFrames(3);
    EXPECT_EQ(ticker.updates, 3);
    EXPECT_EQ(starter.starts, 1);
    // Once started, a component leaves the Start list; its Update goes on, and a disabled one waits.
    EXPECT_FALSE(Listed(UsesStart, ticker));
    // The count stays at 3 through the two disabled frames and reaches 4 with the one frame after
    // switching on; missed updates are not made up.
    ticker.SetEnabled(false);
    Engine::RunFrames(2);
    EXPECT_EQ(ticker.updates, 3);
    ticker.SetEnabled(true);
    Engine::RunFrames(1);
    EXPECT_EQ(ticker.updates, 4);
}

}  // namespace
}  // namespace fw
