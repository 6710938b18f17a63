#include "app/autoplay/AutoplayPlayer.h"

#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/object/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

AutoplayPlayer::AutoplayPlayer(bool idle, uint32_t seed) : _idle(idle), _seed(seed) {}

namespace {

// The middle of a control as it shows on the screen: an overlay canvas's world space is the screen.
glm::vec2 ScreenCentre(const fw::Button& button) {
    const fw::RectTransform* rect = button.GetComponent<fw::RectTransform>();
    const auto corners = rect->GetWorldCorners();
    return glm::vec2(corners[0] + corners[2]) / 2.0f;
}

}  // namespace

void AutoplayPlayer::AfterFrame() {
    // A tap is a press in one frame and a release in the next, like a finger's.
    if (fw::ScriptedInput::IsPressed() && _tapping) {
        fw::ScriptedInput::Release();
        _tapping = false;
        return;
    }
    if (_pressedStart) return;
    fw::Scene* scene = fw::SceneManager::ActiveScene();
    if (!scene) return;
    for (fw::Button* button : scene->FindObjectsOfType<fw::Button>()) {
        if (button->isActiveAndEnabled() && button->interactable && button->onClick.Calls("StartGame")) {
            fw::Log::Info("autoplay: pressing '{}'", button->gameObject().name);
            fw::ScriptedInput::Press(ScreenCentre(*button));
            _tapping = true;
            _pressedStart = true;
            return;
        }
    }
}

std::string AutoplayPlayer::StatusLine() const { return "status"; }
