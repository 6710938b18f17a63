#pragma once
// Makes a hit on the player impossible to miss: while the player loses health, the screen's edges glow
// red and the character blinks towards red, and both fade within half a second of the last hit. The
// health number alone went unseen in a fight.
//
// It lives with the edge images on the HUD canvas (templates/hit_flash.json) and finds the player
// through its singleton; a drop of the player's health since the last frame is a hit, since nothing
// else lowers it. The character's colours are the ones it had when this component started.

#include <vector>

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace fw {
class MeshRenderer;
}  // namespace fw

namespace Main::Scripts::GamePlay::Player {

class PlayerHitFlash : public fw::Behaviour {
public:
    static constexpr float FadeSeconds = 0.5f;
    static constexpr float EdgeAlpha = 0.55f;
    static constexpr float BlinksPerSecond = 8.0f;
    static constexpr float BlinkStrength = 0.65f;
    static constexpr glm::vec3 BlinkColor{1.0f, 0.18f, 0.12f};

    std::vector<fw::Ref<fw::Image>> edges;  // drawn at the edges of the screen, red, shown by their alpha

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("edges", &PlayerHitFlash::edges);
    }

    void Start() override;
    void Update() override;

    // 1 at a hit, down to 0 as the flash fades.
    float Glow() const { return _glow; }

private:
    void Show();

    struct Tinted {
        fw::Ref<fw::MeshRenderer> renderer;
        glm::vec4 color;
    };
    std::vector<Tinted> _character;
    float _lastHealth = 0.0f;
    float _glow = 0.0f;
};

}  // namespace Main::Scripts::GamePlay::Player
