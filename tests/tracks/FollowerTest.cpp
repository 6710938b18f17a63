/*
 * Checks the two halves of the runner's motion: PathFollower carries the root along a path, while
 * PathFollowerMove shifts its own object sideways and yaws the model below it. The fixture builds
 * that chain as Runner, Steer, Model, so progress, side offset and yaw can be read from separate
 * transforms. Input arrives through the InputBase signals; some tests let frames run and others
 * call Move or Rotate directly to see a single step.
 */
#include <gtest/gtest.h>

#include "input/InputBase.h"
#include "platform/math/Math.h"
#include "platform/paths/PathCreator.h"
#include "support/EngineFixture.h"
#include "tracks/PathFollower.h"
#include "tracks/PathFollowerMove.h"

namespace {

class Following : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        root = &scene().CreateObject("Runner");
        fw::GameObject& steer = root->CreateChild("Steer");
        model = &steer.CreateChild("Model").transform();
        move = &steer.AddComponent<PathFollowerMove>();
        move->playerModel = model;
        move->shouldMove = true;
        follower = &root->AddComponent<PathFollower>();
    }
    fw::PathCreator& Path(const char* name, std::vector<glm::vec3> points) {
        auto& path = scene().CreateObject(name).AddComponent<fw::PathCreator>();
        // This assignment replaces the whole bezierPath, so the normals angle has to be set after
        // it or it would be lost.
        path.bezierPath = fw::BezierPath(std::move(points));
        path.bezierPath.globalNormalsAngle = 90.0f;
        return path;
    }
    // Sends a press and then a drag but no release, so the finger counts as held for the rest of
    // the test.
    static void Steer(glm::vec2 direction) {
        InputBase::OnInputPressed.Invoke();
        InputBase::OnInputDrag.Invoke(direction);
    }

    fw::GameObject* root = nullptr;
    fw::Transform* model = nullptr;
    PathFollowerMove* move = nullptr;
    PathFollower* follower = nullptr;
};

}  // namespace

TEST_F(Following, SamePathAgainKeepsTheDistanceAnotherMeasuresAgain) {
    fw::PathCreator& first = Path("First", {{0, 0, 0}, {0, 0, 50}});
    fw::PathCreator& second = Path("Second", {{0, 0, 20}, {0, 0, 80}});
    root->transform().SetPosition({0, 0, 30});
    follower->UpdatePath(&first);
    EXPECT_NEAR(follower->Distance(), 30.0f, 1e-4f);
    root->transform().SetPosition({0, 0, 40});
    // Measuring again would give 40 here. The second path begins at z = 20, so the same position
    // lies 20 along it.
    follower->UpdatePath(&first);
    EXPECT_NEAR(follower->Distance(), 30.0f, 1e-4f);
    follower->UpdatePath(&second);
    EXPECT_NEAR(follower->Distance(), 20.0f, 1e-4f);
}

TEST_F(Following, RunsToTheEndOfItsPathAndStaysThere) {
    fw::PathCreator& path = Path("Path", {{0, 0, 0}, {3, 0, 10}, {0, 0, 20}});
    follower->UpdatePath(&path);
    Steer({0.0f, 1.0f});
    Frames(30);
    EXPECT_GT(follower->Distance(), 3.0f);
    EXPECT_LT(glm::distance(root->transform().position(), path.path().GetPointAtDistance(follower->Distance())), 0.01f);
    // Four more seconds, ample for the rest. The bend makes the path at least 20.88 long (two
    // chords of 10.44), so the distance ends above the 20 units covered in z.
    Frames(240);
    EXPECT_NEAR(follower->Distance(), path.path().Length(), 1e-3f);
    EXPECT_LT(glm::distance(root->transform().position(), glm::vec3(0, 0, 20)), 1e-3f);
}

TEST_F(Following, SideStepsAreOneUnitPerFrameUpToTheLimit) {
    move->moveData.horizontalMovementSpeed = 1.0f;
    Steer({1.0f, 1.0f});
    const float expected[] = {1, 2, 3, 4, 4, 4};
    for (const float x : expected) {
        move->Move();
        EXPECT_FLOAT_EQ(move->transform().localPosition.x, x);
    }
}

TEST_F(Following, ModelYawIsReadAroundZeroAndHeldWithinTheLimit) {
    // With no turning speed the model keeps its rotation, so only the reading and the clamp show.
    move->moveData.rotationSpeed = 0.0f;
    struct Case {
        float yaw;
        float expected;
    };
    // 350 is read as -10 and kept; 300 is read as -60 and held at -45. Clamping the raw angle
    // would send both to +45.
    for (const Case& c : {Case{350, -10}, Case{300, -45}, Case{20, 20}, Case{90, 45}}) {
        model->SetLocalEulerAngles({0.0f, c.yaw, 0.0f});
        move->Rotate();
        EXPECT_NEAR(fw::DeltaAngle(0.0f, model->localEulerAngles().y), c.expected, 1e-3f) << c.yaw;
    }
}

TEST_F(Following, TheModelTurnsBackWhileTheCharacterStands) {
    move->moveData.useRotation = false;
    model->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    // shouldMove is true, but no press was sent, and that alone keeps CanMove false.
    ASSERT_FALSE(move->CanMove());
    Frames(60);
    EXPECT_LT(std::abs(fw::DeltaAngle(0.0f, model->localEulerAngles().y)), 5.0f);
}
