// The indicators of the shipped game scene: World's manager, the HUD canvas, the layout's camera, the
// shipped indicator templates, on a 1080 x 1920 screen (canvas scale 1).

#include <gtest/gtest.h>

#include <cmath>

#include "guidance/IndicationManager.h"
#include "guidance/TargetIndicator.h"
#include "guidance/TargetObject.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/math/Math.h"
#include "platform/object/Scene.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

// Arrows are therefore expected on the rectangle from 60 to 1020 across and from 60 to 1860 up;
// the templates and this number have to change together.
constexpr float Margin = 60.0f;  // the shipped templates' outOfSightOffset

// Each test gets a freshly loaded game scene. The manager and camera pointers are borrowed from
// that scene and looked up again in every SetUp.
class Indication : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Set before the scene loads, so that the canvas and the camera work with 1080 x 1920 from
        // the first frame on; every expected pixel below relies on it.
        fw::Input::SetScreenSize(1080, 1920);
        fw::PlayerPrefs::OpenInMemory();
        ASSERT_TRUE(fw::SceneManager::LoadSceneNow("game"));
        manager = IndicationManager::Instance();
        camera = fw::Camera::main();
        // A fatal failure in SetUp keeps the test body from running, which is why the tests use
        // both pointers unchecked.
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(camera, nullptr);
        // The manager has to sit on World itself, because the last test takes it away by switching
        // that object off.
        ASSERT_EQ(&manager->gameObject(), scene().Find("World"));
        Frames(1);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        fw::PlayerPrefs::Close();
        // The screen size is static state that outlives the scene, so it goes back to the default
        // for the tests that follow.
        fw::Input::SetScreenSize(fw::Input::DefaultScreenWidth, fw::Input::DefaultScreenHeight);
    }

    // A target whose projection is `screen` (x, y in pixels, z the depth in front of the camera).
    fw::GameObject& TargetAt(glm::vec3 screen) {
        fw::GameObject& target = scene().CreateObject("Target");
        // This inverts the projection the indicators go through, so cases can be written in
        // pixels: {540, 960, 12} lies 12 units ahead through the centre, and {3000, 960, 12}
        // beyond the right edge.
        target.transform().SetPosition(camera->ScreenToWorldPoint(screen));
        return target;
    }
    TargetIndicator& Placed(fw::GameObject& target, bool isWire = false) {
        // The indicator gets its place during the frame that follows. Taking the last list entry
        // relies on the manager appending new indicators.
        manager->AddTargetIndicator(&target, isWire);
        Frames(1);
        return *manager->targetIndicators.back();
    }
    // The tests compare this position with screen pixels directly, without converting it.
    static glm::vec3 Position(TargetIndicator& indicator) { return indicator.GetComponent<fw::RectTransform>()->position(); }
    static bool ShowsArrow(TargetIndicator& indicator) {
        return indicator.offScreenTargetIndicator->gameObject().activeSelf();
    }
    static bool ShowsMarker(TargetIndicator& indicator) { return indicator.targetIndicatorImage->isActiveAndEnabled(); }
    // The arrow's turn about the screen's normal, counter-clockwise, in (-180, 180].
    static float ArrowAngle(TargetIndicator& indicator) {
        // The unturned arrow points up, so its rotated up axis is the way it points. A turn to the
        // right measures as -90, one to the left as 90.
        const glm::vec3 up = indicator.offScreenTargetIndicator->transform().rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
        return fw::SignedAngle(glm::vec3(0.0f, 1.0f, 0.0f), up, glm::vec3(0.0f, 0.0f, 1.0f));
    }

    IndicationManager* manager = nullptr;
    fw::Camera* camera = nullptr;
};

TEST_F(Indication, ATargetOnScreenCarriesItsMarkerAtItsScreenPosition) {
    struct Case {
        glm::vec3 screen;
    };
    // The last two cases lie half a pixel inside the screen's edge and corner, well within the 60
    // pixel margin. The marker must still show there: the margin only places arrows and does not
    // shrink the visible area.
    const Case cases[] = {{{540.0f, 960.0f, 12.0f}}, {{0.5f, 700.0f, 12.0f}}, {{1079.5f, 1919.5f, 30.0f}}};
    for (const Case& c : cases) {
        // Targets of earlier cases stay in the scene; Placed returns the newest indicator, so they
        // do not disturb the check.
        TargetIndicator& indicator = Placed(TargetAt(c.screen));
        EXPECT_TRUE(ShowsMarker(indicator));
        EXPECT_FALSE(ShowsArrow(indicator));
        const glm::vec3 at = Position(indicator);
        EXPECT_NEAR(at.x, c.screen.x, 0.05f);
        EXPECT_NEAR(at.y, c.screen.y, 0.05f);
        // The target's depth must not leak into the marker: 12 or 30 units ahead, it lies flat at
        // z 0.
        EXPECT_FLOAT_EQ(at.z, 0.0f);
    }
}

TEST_F(Indication, ATargetOffScreenPutsAnArrowOnTheInsetBorderTurnedTowardsIt) {
    struct Case {
        glm::vec3 screen;
        glm::vec2 expected;
        float arrow;
    };
    const Case cases[] = {
        {{3000.0f, 960.0f, 12.0f}, {1080.0f - Margin, 960.0f}, -90.0f},  // straight right
        {{540.0f, 6000.0f, 12.0f}, {540.0f, 1920.0f - Margin}, 0.0f},    // straight up
        {{-2000.0f, 960.0f, 12.0f}, {Margin, 960.0f}, 90.0f},             // straight left
        {{540.0f, -3000.0f, 12.0f}, {540.0f, Margin}, 180.0f},            // straight down
    };
    for (const Case& c : cases) {
        TargetIndicator& indicator = Placed(TargetAt(c.screen));
        EXPECT_FALSE(ShowsMarker(indicator));
        EXPECT_TRUE(ShowsArrow(indicator));
        EXPECT_NEAR(Position(indicator).x, c.expected.x, 0.05f);
        EXPECT_NEAR(Position(indicator).y, c.expected.y, 0.05f);
        // The remainder folds the difference into -180 to 180, so that a downward arrow measured
        // as -179.99 instead of 180 counts as 0.01 degrees off and not 359.99.
        EXPECT_NEAR(std::fabs(std::remainder(ArrowAngle(indicator) - c.arrow, 360.0f)), 0.0f, 0.05f) << c.arrow;
    }
}

TEST_F(Indication, WithTheDefaultMarginATargetOffTheRightEdgeLandsTwentyInside) {
    TargetIndicator& indicator = Placed(TargetAt({2500.0f, 960.0f, 12.0f}));
    // Changed on the indicator already placed, so the next frame has to read the field anew: 1080
    // - 20 = 1060.
    indicator.outOfSightOffset = 20.0f;  // the default
    Frames(1);
    EXPECT_NEAR(Position(indicator).x, 1060.0f, 0.05f);
    EXPECT_NEAR(Position(indicator).y, 960.0f, 0.05f);
}

TEST_F(Indication, AnOffScreenTargetSlidesAlongTheInsetBorderOnTheLineFromTheCentre) {
    const glm::vec2 centre(540.0f, 960.0f);
    // One case for each kind of hit. The first is 1960 right and 540 up of the centre; scaled by
    // 480 / 1960 it meets the right side near (1020, 1092). The second meets the left side at (60,
    // 1840), just below the corner, and the third the bottom near (617, 60).
    const glm::vec3 screens[] = {{2500.0f, 1500.0f, 10.0f}, {-300.0f, 2500.0f, 10.0f}, {700.0f, -900.0f, 10.0f}};
    for (const glm::vec3& screen : screens) {
        TargetIndicator& indicator = Placed(TargetAt(screen));
        const glm::vec2 at(Position(indicator));
        // The cross product checked below is the length of this vector times the sideways distance
        // of the indicator from its line, so the tolerance amounts to half a pixel.
        const glm::vec2 towards = glm::vec2(screen) - centre;
        const glm::vec2 placed = at - centre;
        // On the ray towards the target...
        EXPECT_NEAR(towards.x * placed.y - towards.y * placed.x, 0.0f, 0.5f * glm::length(towards));
        // The cross product is also zero on the opposite side of the centre; the positive dot
        // product rules that out.
        EXPECT_GT(glm::dot(towards, placed), 0.0f);
        // ...on the rectangle inset by the margin...
        const bool onSide = std::fabs(std::fabs(placed.x) - (540.0f - Margin)) < 0.05f && std::fabs(placed.y) <= 960.0f - Margin + 0.05f;
        // The second half of each condition keeps the point on the border's actual side, not on
        // its extension beyond a corner.
        const bool onTopOrBottom = std::fabs(std::fabs(placed.y) - (960.0f - Margin)) < 0.05f && std::fabs(placed.x) <= 540.0f - Margin + 0.05f;
        EXPECT_TRUE(onSide || onTopOrBottom) << at.x << ", " << at.y;
        // ...with the arrow pointing out along it.
        const float expected = fw::SignedAngle(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(placed, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
        EXPECT_NEAR(std::fabs(std::remainder(ArrowAngle(indicator) - expected, 360.0f)), 0.0f, 0.05f);
    }
}

TEST_F(Indication, ATargetBehindTheCameraIsMirroredThroughTheScreenOrigin) {
    // Behind the camera, up and to the right: its projection comes out with a negative depth, and the
    // mirrored point lies down and to the left.
    fw::GameObject& target = scene().CreateObject("Behind");
    const fw::Transform& eye = camera->transform();
    target.transform().SetPosition(eye.position() - eye.forward() * 10.0f + eye.right() * 2.0f + eye.up() * 1.0f);
    const glm::vec3 p = camera->WorldToScreenPoint(target.transform().position());
    // Without a negative depth the test would only repeat the ordinary off-screen case.
    ASSERT_LT(p.z, 0.0f);
    TargetIndicator& indicator = Placed(target);
    EXPECT_TRUE(ShowsArrow(indicator));
    const glm::vec2 centre(540.0f, 960.0f);
    // Both coordinates are negated about pixel (0, 0), the screen's corner, and not about the
    // centre; only then is the direction from the centre taken.
    const glm::vec2 towards = glm::vec2(-p.x, -p.y) - centre;
    const glm::vec2 placed = glm::vec2(Position(indicator)) - centre;
    EXPECT_NEAR(towards.x * placed.y - towards.y * placed.x, 0.0f, 0.5f * glm::length(towards));
    EXPECT_GT(glm::dot(towards, placed), 0.0f);
}

TEST_F(Indication, ATargetCanComeBackOnScreen) {
    fw::GameObject& target = TargetAt({3000.0f, 960.0f, 12.0f});
    TargetIndicator& indicator = Placed(target);
    ASSERT_TRUE(ShowsArrow(indicator));
    // The indicator stays the same and only its target moves, so one frame must be enough to swap
    // the arrow for the marker.
    target.transform().SetPosition(camera->ScreenToWorldPoint({300.0f, 400.0f, 12.0f}));
    Frames(1);
    EXPECT_FALSE(ShowsArrow(indicator));
    EXPECT_TRUE(ShowsMarker(indicator));
}

TEST_F(Indication, RemovingTakesTheFirstIndicatorOfTheTargetOnly) {
    fw::GameObject& twice = TargetAt({540.0f, 960.0f, 12.0f});
    fw::GameObject& other = TargetAt({300.0f, 960.0f, 12.0f});
    manager->AddTargetIndicator(&twice, false);
    manager->AddTargetIndicator(&other, false);
    manager->AddTargetIndicator(&twice, true);
    // These references turn false once their object is destroyed, which tells below which of the
    // two indicators for the same target was removed.
    fw::Ref<TargetIndicator> first = manager->targetIndicators[0];
    fw::Ref<TargetIndicator> second = manager->targetIndicators[2];

    fw::GameObject& stranger = TargetAt({100.0f, 100.0f, 12.0f});
    // Removing a target that has no indicator must leave the list as it is.
    manager->RemoveTargetIndication(&stranger);
    EXPECT_EQ(manager->targetIndicators.size(), 3u);

    manager->RemoveTargetIndication(&twice);
    // Destruction waits for the frame's end, so the first reference can turn false only after
    // this.
    Frames(1);
    ASSERT_EQ(manager->targetIndicators.size(), 2u);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(manager->targetIndicators[0]->Target(), &other);
}

TEST_F(Indication, AnIndicatorWhoseTargetWasDestroyedIsDroppedWithoutTouchingIt) {
    fw::GameObject& target = TargetAt({540.0f, 960.0f, 12.0f});
    fw::Ref<TargetIndicator> indicator = &Placed(target);
    fw::Destroy(&target);
    // The target itself goes at the end of the first frame; the second leaves time for the manager
    // to notice and for the indicator to go too.
    Frames(2);
    EXPECT_TRUE(manager->targetIndicators.empty());
    EXPECT_FALSE(indicator);
}

TEST_F(Indication, ATargetObjectRegistersThroughWorldOrSaysThereIsNone) {
    scene().CreateObject("Beacon").AddComponent<TargetObject>();
    // No frame has run since the component was added, so registering has to happen at once.
    ASSERT_EQ(manager->targetIndicators.size(), 1u);

    fw::LogCapture log;
    // With World inactive the new component finds no manager, and must log that once instead of
    // failing.
    scene().Find("World")->SetActive(false);
    scene().CreateObject("Lost").AddComponent<TargetObject>();
    EXPECT_EQ(log.Count("No UIController component found"), 1);
}

}  // namespace
