/*
 * Checks which component Manager::Instance() answers with: null while the scene has none, the
 * first one while it lives, and the new scene's own after a load. The tests add objects to the
 * fixture's scene or through builders given to SceneManager, then compare the returned pointer
 * with the component they made. The last test asks from inside another component's Awake, where
 * the order of creation could matter.
 */
#include <gtest/gtest.h>

#include "platform/object/Singleton.h"
#include "platform/object/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace {

class Manager : public fw::Singleton<Manager> {};

// Asks for the manager while waking, the way a manager's clients do on creation.
class AsksInAwake : public fw::Behaviour {
public:
    void Awake() override { found = Manager::Instance(); }
    Manager* found = nullptr;
};

using Singletons = EngineFixture;

}  // namespace

FW_REGISTER_COMPONENT(Manager)
FW_REGISTER_COMPONENT(AsksInAwake)

TEST_F(Singletons, NoneUntilOneExistsThenTheSameOneThenTheNewSceneOne) {
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance(), nullptr);

    Manager& first = scene().CreateObject("m").AddComponent<Manager>();
    // The null answers above must not be remembered: the lookup has to find a manager added after
    // it failed.
    EXPECT_EQ(Manager::Instance(), &first);
    scene().CreateObject("m2").AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &first);

    fw::SceneManager::RegisterBuilder("with-manager", [](fw::Scene& s) { s.CreateObject("m").AddComponent<Manager>(); });
    fw::SceneManager::LoadScene("with-manager");
    Frames(1);
    Manager* second = Manager::Instance();
    ASSERT_NE(second, nullptr);
    // Compared with the scene's own search and not with `first`, whose object belonged to the
    // scene that was replaced.
    EXPECT_EQ(second, fw::SceneManager::ActiveScene()->FindObjectOfType<Manager>());
}

TEST_F(Singletons, AnInactiveComponentIsNotFound) {
    fw::GameObject& object = scene().CreateObject("m");
    object.SetActive(false);
    object.AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), nullptr);
    object.SetActive(true);
    EXPECT_NE(Manager::Instance(), nullptr);
}

// Scene order decides who wakes first; either way the client finds the manager of the scene, and a
// disabled manager on an active object counts (only an inactive object hides it).
TEST_F(Singletons, AClientAskingInAwakeFindsTheManagerWhicheverComesFirstEnabledOrNot) {
    for (const bool managerFirst : {true, false})
        for (const bool managerEnabled : {true, false}) {
            SCOPED_TRACE(std::string(managerFirst ? "manager first" : "manager later in the scene") +
                         (managerEnabled ? "" : ", disabled"));
            // The same name is registered in all four rounds, so a later builder has to replace
            // the earlier one.
            fw::SceneManager::RegisterBuilder("ordered", [=](fw::Scene& s) {
                auto addManager = [&] { s.CreateObject("manager").AddComponent<Manager>().SetEnabled(managerEnabled); };
                if (managerFirst) addManager();
                s.CreateObject("client").AddComponent<AsksInAwake>();
                // Here the client is added before any manager exists, so the test passes only if
                // Awake waits until the builder has made both objects.
                if (!managerFirst) addManager();
            });
            ASSERT_TRUE(fw::SceneManager::LoadSceneNow("ordered"));
            fw::Scene& loaded = *fw::SceneManager::ActiveScene();
            Manager* manager = loaded.Find("manager")->GetComponent<Manager>();
            EXPECT_EQ(loaded.Find("client")->GetComponent<AsksInAwake>()->found, manager);
            EXPECT_EQ(Manager::Instance(), manager);
        }
}
