/*
 * Follows the game's start, win and lose events from GameManager to the components that subscribe
 * to them, mainly StateManager. The fixture puts both managers on one object in a fresh scene, and
 * the tests raise events by calling GameManager directly. The events are static and outlive a
 * scene, so several tests check that subscribers leave when they are disabled or their scene goes.
 * The last tests cover how the static Instance lookups behave with none, several or reloaded
 * components.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/Player.h"
#include "core/StateManager.h"
#include "platform/log/Log.h"
#include "platform/social/SocialSdk.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

namespace {

class GameLifecycle : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fw::GameObject& managers = scene().CreateObject("Managers");
        gameManager = &managers.AddComponent<GameManager>();
        stateManager = &managers.AddComponent<StateManager>();
    }
    // Both belong to the scene and are valid only as long as it is loaded.
    GameManager* gameManager = nullptr;
    StateManager* stateManager = nullptr;
};

// Counts the start events it receives.
class StartCounter : public fw::Behaviour {
public:
    int starts = 0;
    // Added and removed in matching hooks, so the event never holds a component that is disabled.
    void OnEnable() override { GameManager::OnGameStart.Add(this, &StartCounter::OnStart); }
    void OnDisable() override { GameManager::OnGameStart.Remove(this, &StartCounter::OnStart); }
    void OnStart() { ++starts; }
};

}  // namespace

TEST(GameLifecycleAlone, StartGameWithNothingSubscribedDoesNothing) {
    fw::Engine::Reset();
    ASSERT_EQ(GameManager::OnGameStart.Count(), 0u);
    GameManager manager;  // a component outside any scene: no hooks, no subscriptions
    manager.StartGame();
    manager.WinGame();
    manager.LoseGame();
}

TEST_F(GameLifecycle, CreationFixesTheFrameRateAndInitialisesTheSocialSdkOnce) {
    // The fixture has already created one GameManager, so the count is compared with its value at
    // this point and not with zero.
    const int before = fw::SocialSdk::initializeCount();
    // Set to another value first, so that the 60 below can only come from creating the second
    // manager.
    fw::Application::targetFrameRate = -1;
    scene().CreateObject("another").AddComponent<GameManager>();
    EXPECT_EQ(fw::Application::targetFrameRate, 60);
    EXPECT_EQ(fw::SocialSdk::initializeCount(), before + 1);
}

TEST_F(GameLifecycle, StateFollowsTheEventsAndTheLastEndEventWins) {
    fw::LogCapture log;
    EXPECT_EQ(stateManager->CurrentState(), GameState::None);
    gameManager->StartGame();
    EXPECT_EQ(stateManager->CurrentState(), GameState::OnStart);
    gameManager->WinGame();
    EXPECT_EQ(stateManager->CurrentState(), GameState::OnWin);
    // Losing right after winning is accepted: the state simply takes the latest event, with no
    // check of the one before.
    gameManager->LoseGame();
    EXPECT_EQ(stateManager->CurrentState(), GameState::OnLose);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"GAME START", "GAME WIN", "GAME LOSE"}));
}

TEST_F(GameLifecycle, AComponentDisabledAndEnabledAgainHearsEachEventOnce) {
    StartCounter& counter = scene().CreateObject("c").AddComponent<StartCounter>();
    // Switches off and on through the component, then through its object. If either way failed to
    // unsubscribe, the counter would receive the start more than once.
    counter.SetEnabled(false);
    counter.SetEnabled(true);
    counter.gameObject().SetActive(false);
    counter.gameObject().SetActive(true);
    gameManager->StartGame();
    EXPECT_EQ(counter.starts, 1);
}

TEST_F(GameLifecycle, SubscribersLeaveWithTheirSceneSoAReloadStartsClean) {
    scene().CreateObject("player").AddComponent<Player>();
    EXPECT_EQ(GameManager::OnGameStart.Count(), 2u);  // the state manager and the player
    // This removes the scene, so the fixture's two manager pointers must not be used after it.
    fw::Engine::Reset();
    EXPECT_EQ(GameManager::OnGameStart.Count(), 0u);
    EXPECT_EQ(GameManager::OnGameWin.Count(), 0u);
    EXPECT_EQ(GameManager::OnGameLose.Count(), 0u);
}

TEST_F(GameLifecycle, InstanceIsNoneUntilOneExistsAndThenStaysWithTheFirstFound) {
    EXPECT_EQ(GameSignals::Instance(), nullptr);
    EXPECT_EQ(GameSignals::Instance(), nullptr);  // a miss is looked up again, not remembered
    GameSignals& first = scene().CreateObject("signals").AddComponent<GameSignals>();
    EXPECT_EQ(GameSignals::Instance(), &first);
    scene().CreateObject("more signals").AddComponent<GameSignals>();
    EXPECT_EQ(GameSignals::Instance(), &first);
}

TEST_F(GameLifecycle, InstanceFindsTheNewSceneManagerAfterAReload) {
    EXPECT_EQ(StateManager::Instance(), stateManager);
    fw::SceneManager::RegisterBuilder("game-reload", [](fw::Scene& s) {
        s.CreateObject("Managers").AddComponent<StateManager>();
    });
    // The load takes effect in the next frame, not in this call, so a frame has to run before the
    // new manager can be found.
    fw::SceneManager::LoadScene("game-reload");
    Frames(1);
    ASSERT_NE(StateManager::Instance(), nullptr);
    EXPECT_EQ(StateManager::Instance()->CurrentState(), GameState::None);
}
