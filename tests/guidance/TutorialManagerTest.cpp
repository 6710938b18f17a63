#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "guidance/TutorialManager.h"
#include "input/InputBase.h"
#include "platform/anim/Animator.h"
#include "platform/object/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "resources/Carrier.h"
#include "resources/Factorie.h"
#include "resources/MineArea.h"
#include "support/EngineFixture.h"

using Main::Scripts::GamePlay::MineSystem::MineArea;
using Main::Scripts::GamePlay::SourceSystem::Carrier;

namespace {

// The shipped game scene and its tutorial; the store lives across reloads as on a phone.
class Tutorial : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fw::PlayerPrefs::OpenInMemory();
        Load();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        fw::PlayerPrefs::Close();
    }
    void Load() {
        fw::Physics::Reset();
        ASSERT_TRUE(fw::SceneManager::LoadSceneNow("game"));
        manager = scene().FindObjectOfType<TutorialManager>();
        ASSERT_NE(manager, nullptr);
        fw::Engine::RunFrame(fw::Time::FrameMicros60);
    }
    bool Shown() const { return manager->panel->activeInHierarchy(); }
    std::string Text() const { return manager->content->text; }
    // The hint of the first deposit, and of every factory: enabled, disabled, or gone.
    std::string MineHint() {
        return HintState(scene().FindObjectOfType<MineArea>()->GetComponentInChildren<fw::Animator>(true));
    }
    std::string FactoryHint() {
        std::string states;
        for (Factorie* factory : scene().FindObjectsOfType<Factorie>())
            states += (states.empty() ? "" : " ") + HintState(factory->GetComponent<fw::Animator>());
        return states;
    }
    static std::string HintState(fw::Animator* hint) {
        if (!hint) return "gone";
        return hint->enabled() ? "on" : "off";
    }
    static void Step(fw::Event<>& event) {
        event.Invoke();
        fw::Engine::RunFrame(fw::Time::FrameMicros60);  // destruction is deferred to the frame's end
    }

    TutorialManager* manager = nullptr;
};

}  // namespace

// A first game: the three steps in order, each hint on with its step and off at the player's first
// move of that step; the steps are stored as they are shown.
TEST_F(Tutorial, AFirstGameShowsTheThreeStepsInOrderWithTheDepositAndFactoryHints) {
    EXPECT_FALSE(Shown());
    EXPECT_EQ(MineHint(), "off");
    EXPECT_EQ(FactoryHint(), "off off");

    Step(GameManager::OnGameStart);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Text(), "HOLD TO SURROUND with WIRE");
    Step(InputBase::OnInputPressed);
    EXPECT_FALSE(Shown());
    Step(InputBase::OnInputReleased);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Text(), "HOLD TO SURROUND with WIRE");
    EXPECT_FALSE(fw::PlayerPrefs::HasKey(TutorialManager::TutorialKey1));

    // The deposits hear the wire walk's end before the manager stores step 2: their hint comes on.
    Step(Carrier::OnWireSurround);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Text(), "MINE TO COLLECT SOURCES");
    EXPECT_EQ(fw::PlayerPrefs::GetString(TutorialManager::TutorialKey1), "DONE");
    EXPECT_EQ(fw::PlayerPrefs::GetString(TutorialManager::TutorialKey2), "DONE");
    EXPECT_EQ(MineHint(), "on");
    Step(InputBase::OnInputPressed);
    EXPECT_TRUE(Shown()) << "touches hide only the first step";

    Step(Carrier::OnMineCollect);
    EXPECT_EQ(Text(), "BRING SOURCES TO FACTORIE");
    EXPECT_EQ(fw::PlayerPrefs::GetString(TutorialManager::TutorialKey3), "DONE");
    EXPECT_EQ(MineHint(), "gone");
    EXPECT_EQ(FactoryHint(), "on on") << "each factory shows its own hint";

    // A delivery into either factory hides both.
    Step(Carrier::OnBringSourceToFactorie);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(FactoryHint(), "gone gone");
}

// With every step stored, a later game never shows one, and touches leave the panel alone.
TEST_F(Tutorial, ALaterGameNeverShowsAStepAgain) {
    Step(GameManager::OnGameStart);
    Step(Carrier::OnWireSurround);
    Step(Carrier::OnMineCollect);
    Load();
    EXPECT_EQ(MineHint(), "gone");
    EXPECT_EQ(FactoryHint(), "gone gone");
    for (fw::Event<>* event : {&GameManager::OnGameStart, &InputBase::OnInputReleased, &Carrier::OnWireSurround,
                               &Carrier::OnMineCollect, &InputBase::OnInputReleased}) {
        Step(*event);
        EXPECT_FALSE(Shown());
    }
}

// A pickup before the wire walk ends shows step 3 first; the wire walk then shows step 2, whose text
// stays until a delivery. A game left during step 1 shows step 1 again.
TEST_F(Tutorial, StepsFollowTheEventsInWhateverOrderTheyCome) {
    Step(GameManager::OnGameStart);
    Load();
    Step(GameManager::OnGameStart);
    EXPECT_EQ(Text(), "HOLD TO SURROUND with WIRE");

    Step(Carrier::OnMineCollect);
    EXPECT_EQ(Text(), "BRING SOURCES TO FACTORIE");
    Step(Carrier::OnWireSurround);
    EXPECT_EQ(Text(), "MINE TO COLLECT SOURCES");
    Step(Carrier::OnMineCollect);
    EXPECT_EQ(Text(), "MINE TO COLLECT SOURCES");
    Step(Carrier::OnBringSourceToFactorie);
    EXPECT_FALSE(Shown());
}
