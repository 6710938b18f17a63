/*
 * Walks a character with scripted drags and checks the camera that follows it. The camera is
 * placed and tilted before it gets its target, and whole frames then run before positions are
 * compared. It must keep its starting offset, ignore the character's turn and stay put once the
 * target is destroyed.
 */
#include <gtest/gtest.h>

#include "MovementFixture.h"
#include "movement/CameraFollow.h"

namespace {

class CameraFollowing : public MovementFixture {
protected:
    CameraFollow& View(CharacterControllerFreeMove& walker) {
        fw::GameObject& camera = scene().CreateObject("camera");
        // The offset is not passed to the component; this starting placement is what expresses it,
        // so it comes before the target is set.
        camera.transform().localPosition = walker.transform().position() + Offset;
        camera.transform().SetEulerAngles({48.0f, 0.0f, 0.0f});
        auto& follow = camera.AddComponent<CameraFollow>();
        follow.target = &walker.transform();
        return follow;
    }

    static constexpr glm::vec3 Offset{0.0f, 8.5f, -6.8f};
};

void ExpectVec3Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraFollowing, KeepsItsSceneOffsetAndItsOwnTurnWhileTheCharacterWalksAndTurns) {
    CharacterControllerFreeMove& walker = Walker();
    walker.moveData.horizontalMovementSpeed = 4.5f;
    walker.moveData.useRotation = true;
    CameraFollow& view = View(walker);
    const glm::quat turn = view.transform().rotation();

    Press();
    Drag(1.0f, 0.0f);
    Frames(30);
    // At 4.5 units per second, half a second covers about 2.25; without this guard a walker that
    // never moved would pass the offset check.
    ASSERT_GT(PositionOf(walker).x, 1.5f);
    EXPECT_GT(glm::dot(walker.transform().forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.9f) << "the character turned";
    ExpectVec3Near(PositionOf(view), PositionOf(walker) + Offset);
    EXPECT_NEAR(glm::dot(view.transform().rotation(), turn), 1.0f, 1e-5f) << "the view did not turn with it";
}

TEST_F(CameraFollowing, StaysWhereItWasWhenTheCharacterIsGone) {
    CharacterControllerFreeMove& walker = Walker();
    CameraFollow& view = View(walker);
    Press();
    Drag(0.0f, 1.0f);
    Frames(10);
    const glm::vec3 last = PositionOf(view);
    fw::DestroyImmediate(&walker.gameObject());
    Frames(10);
    // Zero tolerance: the camera may not drift at all.
    ExpectVec3Near(PositionOf(view), last, 0.0f);
}

}  // namespace
