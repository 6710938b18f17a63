// What a person sees of the opening walk: two seconds in, the wire of the segment behind the player
// shows in the tier's colour while the segments ahead are still bare posts.

#include <gtest/gtest.h>

#include "app/SandboxFixture.h"
#include "platform/render/Camera.h"
#include "support/GameSceneFixture.h"

namespace {

class WireLook : public GameSceneOn<OffscreenFixture> {
protected:
    // Whether any pixel within 3 of where `world` shows looks like the colour `base` in the light.
    static bool ShowsNear(const fw::ScreenImage& image, glm::vec3 world, glm::vec3 base) {
        const glm::vec3 screen = fw::Camera::main()->WorldToScreenPoint(world);
        for (int32_t dy = -3; dy <= 3; ++dy)
            for (int32_t dx = -3; dx <= 3; ++dx) {
                const int32_t x = int32_t(screen.x) + dx, y = int32_t(screen.y) + dy;
                if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
                const glm::vec3 seen = glm::vec3(image.Pixel(x, image.height - 1 - y)) / 255.0f;
                const float length = glm::length(seen);
                if (length < 1e-3f) continue;
                const float similarity = glm::dot(seen, base) / (length * glm::length(base));
                if (similarity > 0.985f && length / glm::length(base) > 0.45f) return true;
            }
        return false;
    }
};

}  // namespace

TEST_F(WireLook, TheWireGrowsAlongTheRouteBehindThePlayer) {
    LoadGame();
    StartGame();
    fw::ScriptedInput::Press(PressPoint);
    const fw::ScreenImage image = Play(120);
    ASSERT_GT(image.width, 0);
    const std::vector<WireArea*> segments = Segments();
    const glm::vec3 bronze(segments[1]->WireAreaData().wireData.mesh1->color);
    auto lowWire = [](const WireArea* segment) { return segment->transform().position() + glm::vec3(0.0f, 0.45f, 0.0f); };
    EXPECT_TRUE(ShowsNear(image, lowWire(segments[1]), bronze)) << "the wire behind the player shows";
    EXPECT_FALSE(ShowsNear(image, lowWire(segments[3]), bronze)) << "the wire ahead is not laid yet";
}
