#include <gtest/gtest.h>

#include <cstring>

#include "platform/object/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using TransformPose = EngineFixture;

// Bit for bit: the colliders read the one-walk pose, queries and gameplay the separate ones, and seeded
// runs depend on both giving the same numbers.
template <class T> bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

}  // namespace

TEST_F(TransformPose, TheOneWalkPoseIsTheSeparateMatrixRotationAndScaleBitForBit) {
    fw::GameObject& root = scene().CreateObject("root");
    fw::GameObject* at = &root;
    for (int depth = 0; depth < 4; ++depth) {
        fw::Transform& t = at->transform();
        t.localPosition = {0.3f + float(depth), -1.7f, 2.9f * float(depth)};
        t.localRotation = glm::normalize(glm::quat(0.9f, 0.1f * float(depth + 1), -0.3f, 0.2f));
        t.localScale = {1.3f, 0.7f + 0.1f * float(depth), -1.1f};
        const fw::Transform::WorldPose pose = t.worldPose();
        EXPECT_TRUE(SameBits(pose.matrix, t.localToWorldMatrix())) << "depth " << depth;
        EXPECT_TRUE(SameBits(pose.rotation, t.rotation())) << "depth " << depth;
        EXPECT_TRUE(SameBits(pose.scale, t.lossyScale())) << "depth " << depth;
        at = &at->CreateChild("child");
    }
}
