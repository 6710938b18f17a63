#include "platform/physics/PhysicsWorldInternal.h"

namespace fw::physics {
namespace {

// Whether a closest-point algorithm found the shapes overlapping: touching is not overlapping, a contact
// must go below zero distance.
class OverlapResult final : public btManifoldResult {
public:
    using btManifoldResult::btManifoldResult;
    bool overlapping = false;

    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        overlapping = overlapping || depth < 0.0f;
    }
};

bool Run(World& w, btCollisionAlgorithm& algorithm, const btCollisionObjectWrapper& first,
         const btCollisionObjectWrapper& second) {
    OverlapResult result(&first, &second);
    algorithm.processCollision(&first, &second, w.dynamics.getDispatchInfo(), &result);
    return result.overlapping;
}

// One direction of a candidate's test, `a` first, as Bullet's contact test of `a` against the world runs it.
bool Overlapping(World& w, btCollisionAlgorithm*& algorithm, const btCollisionObject& a, const btCollisionObject& b) {
    const btCollisionObjectWrapper first(nullptr, a.getCollisionShape(), &a, a.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper second(nullptr, b.getCollisionShape(), &b, b.getWorldTransform(), -1, -1);
    if (!algorithm) algorithm = w.testDispatcher.findAlgorithm(&first, &second, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    return algorithm && Run(w, *algorithm, first, second);
}

// The same for two convex shapes, on the shared algorithm of their types. The scratch manifold takes the
// pair's objects and the contact threshold a manifold of their own would have, which the test reads.
bool OverlappingConvex(World& w, const ColliderEntry& tested, const ColliderEntry& against) {
    const btCollisionObject& a = *tested.object;
    const btCollisionObject& b = *against.object;
    if (!w.scratch) w.scratch = w.testDispatcher.getNewManifold(&a, &b);
    const btCollisionShape& shapeA = *a.getCollisionShape();
    const btCollisionShape& shapeB = *b.getCollisionShape();
    w.scratch->setBodies(&a, &b);
    w.scratch->setContactBreakingThreshold(std::min(tested.breakingThreshold, against.breakingThreshold));
    w.scratch->setContactProcessingThreshold(std::min(a.getContactProcessingThreshold(), b.getContactProcessingThreshold()));
    const btCollisionObjectWrapper first(nullptr, &shapeA, &a, a.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper second(nullptr, &shapeB, &b, b.getWorldTransform(), -1, -1);
    btCollisionAlgorithm*& algorithm = w.convexTests[size_t(shapeA.getShapeType()) * World::ConvexTypes + size_t(shapeB.getShapeType())];
    if (!algorithm) algorithm = w.testDispatcher.findAlgorithm(&first, &second, w.scratch, BT_CLOSEST_POINT_ALGORITHMS);
    return algorithm && Run(w, *algorithm, first, second);
}

// The same for a pair with a side that is not convex, on the algorithm the pair keeps.
bool OverlappingMesh(World& w, const btCollisionObject& a, uint64_t indexA, const btCollisionObject& b, uint64_t indexB) {
    MeshTest& test = w.meshTests[{indexA, indexB}];
    if (test.first != &a || test.second != &b || test.firstShape != a.getCollisionShape() ||
        test.secondShape != b.getCollisionShape()) {
        w.Free(test.algorithm);
        test = {nullptr, &a, &b, a.getCollisionShape(), b.getCollisionShape(), 0};
    }
    test.testedStep = w.steps;
    return Overlapping(w, test.algorithm, a, b);
}

}  // namespace

// A candidate overlaps when a trigger's test finds the other collider inside it; two triggers are each
// tested against the other.
bool Overlapping(World& w, ColliderEntry& e0, ColliderEntry& e1) {
    ColliderEntry& trigger = e0.trigger ? e0 : e1;
    ColliderEntry& other = e0.trigger ? e1 : e0;
    if (trigger.kind != WorldShape::Kind::Mesh && other.kind != WorldShape::Kind::Mesh) {
        if (OverlappingConvex(w, trigger, other)) return true;
        return other.trigger && OverlappingConvex(w, other, trigger);
    }
    if (OverlappingMesh(w, *trigger.object, trigger.index, *other.object, other.index)) return true;
    return other.trigger && OverlappingMesh(w, *other.object, other.index, *trigger.object, trigger.index);
}

}  // namespace fw::physics
