#include "player/PlayerHitFlash.h"

#include <algorithm>
#include <cmath>

#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"

namespace Main::Scripts::GamePlay::Player {

FW_REGISTER_COMPONENT(PlayerHitFlash)

void PlayerHitFlash::Start() {
    const PlayerController* player = PlayerController::Instance();
    if (!player) return;
    _lastHealth = player->health;
    if (!player->character) return;
    for (fw::MeshRenderer* renderer : player->character->GetComponentsInChildren<fw::MeshRenderer>(true))
        _character.push_back({renderer, renderer->material().color});
    Show();
}

void PlayerHitFlash::Update() {
    const PlayerController* player = PlayerController::Instance();
    if (!player) return;
    const float health = player->health;
    const float before = _glow;
    if (health < _lastHealth) _glow = 1.0f;
    else _glow = std::max(0.0f, _glow - fw::Time::deltaTime() / FadeSeconds);
    _lastHealth = health;
    // Nearly every frame nothing glows, and then nothing needs writing: the colours already rest.
    if (before > 0.0f || _glow > 0.0f) Show();
}

void PlayerHitFlash::Show() {
    for (const fw::Ref<fw::Image>& edge : edges)
        if (edge) edge->color.w = EdgeAlpha * _glow;
    // Half of each blink is red, so a steady drain reads as blinking, not as a red character.
    const bool lit = _glow > 0.0f && std::fmod(fw::Time::time() * BlinksPerSecond, 1.0f) < 0.5f;
    for (const Tinted& part : _character) {
        if (!part.renderer) continue;
        const glm::vec3 color = lit ? glm::mix(glm::vec3(part.color), BlinkColor, BlinkStrength) : glm::vec3(part.color);
        part.renderer->material().color = glm::vec4(color, part.color.w);
    }
}

}  // namespace Main::Scripts::GamePlay::Player
