#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

namespace {

using fw::Camera;

void ExpectPointNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraProjection : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // No window is opened here, so the screen size is given by hand; half of it, (270, 480),
        // is the centre the first test expects.
        fw::Input::SetScreenSize(540, 960);
    }
    // A camera at (0, 5, -10) looking down 30 degrees towards +z.
    Camera& MakeCamera(const std::string& name = "camera", const std::string& tag = "MainCamera") {
        auto& go = scene().CreateObject(name);
        go.tag = tag;
        go.transform().localPosition = {0.0f, 5.0f, -10.0f};
        go.transform().localRotation = fw::Euler(30.0f, 0.0f, 0.0f);
        return go.AddComponent<Camera>();
    }
};

TEST_F(CameraProjection, APointAheadOnTheAxisMapsToTheScreenCentreAtItsDistance) {
    const Camera& camera = MakeCamera();
    const glm::vec3 ahead = camera.transform().position() + camera.transform().forward() * 7.0f;
    ExpectPointNear(camera.WorldToScreenPoint(ahead), {270.0f, 480.0f, 7.0f}, 1e-3f);
}

TEST_F(CameraProjection, APointBehindHasNegativeDepth) {
    const Camera& camera = MakeCamera();
    const glm::vec3 behind = camera.transform().position() - camera.transform().forward() * 3.0f;
    EXPECT_NEAR(camera.WorldToScreenPoint(behind).z, -3.0f, 1e-4f);
}

TEST_F(CameraProjection, RightAndUpInTheWorldAreRightAndUpOnTheScreen) {
    Camera& camera = MakeCamera();
    // The identity rotation (w comes first) takes out the 30 degree tilt, so the points at z 0 lie
    // exactly 10 units ahead.
    camera.transform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 centre = camera.WorldToScreenPoint({0.0f, 5.0f, 0.0f});
    EXPECT_GT(camera.WorldToScreenPoint({1.0f, 5.0f, 0.0f}).x, centre.x);
    EXPECT_GT(camera.WorldToScreenPoint({0.0f, 6.0f, 0.0f}).y, centre.y);
    // The top edge of the view at distance d is d * tan(fov / 2) above the axis.
    const float edge = 10.0f * std::tan(30.0f * fw::Deg2Rad);
    // The edge is 10 * tan(30), about 5.77, so the point at y 10.77 must land on the top of the
    // screen.
    EXPECT_NEAR(camera.WorldToScreenPoint({0.0f, 5.0f + edge, 0.0f}).y, 960.0f, 1e-2f);
}

TEST_F(CameraProjection, TheGlMatricesProjectLikeWorldToScreenPoint) {
    const Camera& camera = MakeCamera();
    const glm::mat4 clipFromWorld = camera.projectionMatrix() * camera.worldToCameraMatrix();
    for (const glm::vec3& point : {glm::vec3(0, 0, 0), glm::vec3(3, 1, 4), glm::vec3(-2, 0.5f, 12)}) {
        SCOPED_TRACE(point.x);
        const glm::vec4 clip = clipFromWorld * glm::vec4(point, 1.0f);
        const glm::vec3 screen = camera.WorldToScreenPoint(point);
        EXPECT_NEAR(clip.w, screen.z, 1e-3f);  // GL's w is the distance in front
        // Clip x / w runs from -1 to 1; halving it and adding a half gives 0 to 1 across the 540
        // pixels, so 0 lands on 270.
        EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * 540.0f, screen.x, 1e-2f);
        EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * 960.0f, screen.y, 1e-2f);
        EXPECT_LT(std::abs(clip.z / clip.w), 1.0f);  // inside the depth range
    }
}

TEST_F(CameraProjection, ScreenPointsAndRaysInvertTheProjection) {
    const Camera& camera = MakeCamera();
    const glm::vec3 world(2.0f, 0.0f, 6.0f);
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    ExpectPointNear(camera.ScreenToWorldPoint(screen), world, 1e-3f);

    const fw::Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    EXPECT_NEAR(camera.WorldToScreenPoint(ray.origin).z, camera.nearClipPlane, 1e-4f);
    const float along = glm::dot(world - ray.origin, ray.direction);
    ExpectPointNear(ray.GetPoint(along), world, 1e-3f);
}

TEST_F(CameraProjection, MainIsTheTaggedOneAndTheDeepestDraws) {
    Camera& tagged = MakeCamera("main", "MainCamera");
    Camera& overlay = MakeCamera("top", "Untagged");
    overlay.depth = 5.0f;
    EXPECT_EQ(Camera::main(), &tagged);
    EXPECT_EQ(Camera::drawing(), &overlay);
    overlay.SetEnabled(false);
    EXPECT_EQ(Camera::drawing(), &tagged);
    // With the overlay disabled and this object inactive no camera is left, so both lookups give
    // null.
    tagged.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::drawing(), nullptr);
}

}  // namespace
