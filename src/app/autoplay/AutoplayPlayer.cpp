#include "app/autoplay/AutoplayPlayer.h"

#include "platform/log/Log.h"
#include "platform/object/Scene.h"
#include "platform/ui/Button.h"

void AutoplayPlayer::AfterFrame() {
    if (_pressedStart) return;
    fw::Scene* scene = fw::SceneManager::ActiveScene();
    if (!scene) return;
    for (fw::Button* button : scene->FindObjectsOfType<fw::Button>()) {
        if (button->isActiveAndEnabled() && button->interactable && button->onClick.Calls("StartGame")) {
            fw::Log::Info("autoplay: pressing '{}'", button->gameObject().name);
            button->Press();
            _pressedStart = true;
            return;
        }
    }
}
