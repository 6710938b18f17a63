#include <gtest/gtest.h>

#include "platform/object/Singleton.h"
#include "platform/object/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace {

class Manager : public fw::Singleton<Manager> {};

using Singletons = EngineFixture;

}  // namespace

FW_REGISTER_COMPONENT(Manager)

TEST_F(Singletons, NoneUntilOneExistsThenTheSameOneThenTheNewSceneOne) {
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance(), nullptr);

    Manager& first = scene().CreateObject("m").AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &first);
    scene().CreateObject("m2").AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &first);

    fw::SceneManager::RegisterBuilder("with-manager", [](fw::Scene& s) { s.CreateObject("m").AddComponent<Manager>(); });
    fw::SceneManager::LoadScene("with-manager");
    Frames(1);
    Manager* second = Manager::Instance();
    ASSERT_NE(second, nullptr);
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
