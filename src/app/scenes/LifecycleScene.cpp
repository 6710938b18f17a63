// The smallest playable scene: the managers, the player hook and a start screen whose control starts
// the game. Runs headless; used by ./run play until the level scenes exist, and by tests.

#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/Player.h"
#include "core/StateManager.h"
#include "platform/object/Scene.h"
#include "platform/ui/Button.h"

namespace {

void BuildLifecycleScene(fw::Scene& scene) {
    fw::GameObject& managers = scene.CreateObject("Managers");
    GameManager& gameManager = managers.AddComponent<GameManager>();
    managers.AddComponent<StateManager>();
    managers.AddComponent<GameSignals>();

    scene.CreateObject("Player").AddComponent<Player>();

    fw::GameObject& canvas = scene.CreateObject("Canvas");
    fw::GameObject& startPanel = canvas.CreateChild("StartPanel");
    fw::Button& startButton = startPanel.CreateChild("StartButton").AddComponent<fw::Button>();
    startButton.onClick.calls.push_back({fw::Ref<fw::Component>(&gameManager), "StartGame"});
}

const bool registered = (fw::SceneManager::RegisterBuilder("lifecycle", BuildLifecycleScene), true);

}  // namespace
