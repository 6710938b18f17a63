#include "platform/physics/PhysicsWorldInternal.h"

#include <algorithm>
#include <optional>

namespace fw::physics {
namespace {

// How far in or out a pair must be for the shortcuts below to judge it: a centimetre, well beyond the
// closest-point test's own rounding; nearer the surface, the test decides.
constexpr float Clear = 0.01f;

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

// A box, sphere or capsule as Bullet sees it is its core (a smaller box, a point, a segment) grown by its
// margin, so a box's corners are rounded. The point of the core nearest to a point in the shape's own
// frame, or none for any other shape.
std::optional<btVector3> NearestOnCore(const btCollisionShape& shape, const btVector3& point) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 core = static_cast<const btBoxShape&>(shape).getHalfExtentsWithoutMargin();
            return btVector3(std::clamp(point.x(), -core.x(), core.x()), std::clamp(point.y(), -core.y(), core.y()),
                             std::clamp(point.z(), -core.z(), core.z()));
        }
        case SPHERE_SHAPE_PROXYTYPE: return btVector3(0.0f, 0.0f, 0.0f);
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btVector3 nearest(0.0f, 0.0f, 0.0f);
            nearest[capsule.getUpAxis()] = std::clamp(point[capsule.getUpAxis()], -capsule.getHalfHeight(), capsule.getHalfHeight());
            return nearest;
        }
        default: return std::nullopt;
    }
}

// How far a point (in the shape's own frame) lies inside the shape, or a negative number outside.
std::optional<float> DepthInside(const btCollisionShape& shape, const btVector3& point) {
    const std::optional<btVector3> nearest = NearestOnCore(shape, point);
    if (!nearest) return std::nullopt;
    const float margin = shape.getShapeType() == BOX_SHAPE_PROXYTYPE ? shape.getMargin()
                         : shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE
                             ? static_cast<const btSphereShape&>(shape).getRadius()
                             : static_cast<const btCapsuleShape&>(shape).getRadius();
    if (*nearest != point || shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return margin - (point - *nearest).length();
    // Within a box's core: the margin, and as far again as the nearest face of the core.
    const btVector3 out = point.absolute() - static_cast<const btBoxShape&>(shape).getHalfExtentsWithoutMargin();
    return margin - std::max({out.x(), out.y(), out.z()});
}

// Whether a point (in world space) lies well inside both shapes: then the two overlap by at least that
// much, and the closest-point test, which would spend most of its work measuring how deep, is not needed.
bool WellInsideBoth(const btCollisionObject& a, const btCollisionObject& b, const btVector3& point) {
    const std::optional<float> depthA = DepthInside(*a.getCollisionShape(), a.getWorldTransform().invXform(point));
    if (!depthA || *depthA <= Clear) return false;
    const std::optional<float> depthB = DepthInside(*b.getCollisionShape(), b.getWorldTransform().invXform(point));
    return depthB && *depthB > Clear;
}

// Loose items lying in a pad's volume and enemies standing in a fence's or among the items are tested
// step after step. The points tried: the centre of `b`, and the point of `a`'s core nearest to it.
bool ClearlyOverlapping(const btCollisionObject& a, const btCollisionObject& b) {
    const btVector3& centre = b.getWorldTransform().getOrigin();
    if (WellInsideBoth(a, b, centre)) return true;
    const std::optional<btVector3> nearest = NearestOnCore(*a.getCollisionShape(), a.getWorldTransform().invXform(centre));
    return nearest && WellInsideBoth(a, b, a.getWorldTransform() * *nearest);
}

// How far from its centre a box, sphere or capsule reaches at most, or none for any other shape.
std::optional<float> Reach(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            return box.getHalfExtentsWithoutMargin().length() + box.getMargin();
        }
        case SPHERE_SHAPE_PROXYTYPE: return static_cast<const btSphereShape&>(shape).getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            return capsule.getHalfHeight() + capsule.getRadius();
        }
        default: return std::nullopt;
    }
}

// Whether one shape lies well clear of the ball around the other's centre that holds all of the other:
// boxes that only just meet with their contact slack, most of an enemy's near misses, need no test either.
bool ClearlyApart(const btCollisionObject& a, const btCollisionObject& b) {
    const std::optional<float> reach = Reach(*b.getCollisionShape());
    if (!reach) return false;
    const std::optional<float> depth =
        DepthInside(*a.getCollisionShape(), a.getWorldTransform().invXform(b.getWorldTransform().getOrigin()));
    return depth && -*depth > *reach + Clear;
}

// The same for two convex shapes, on the shared algorithm of their types. The scratch manifold takes the
// pair's objects and the contact threshold a manifold of their own would have, which the test reads.
bool OverlappingConvex(World& w, const ColliderEntry& tested, const ColliderEntry& against) {
    const btCollisionObject& a = *tested.object;
    const btCollisionObject& b = *against.object;
    if (ClearlyOverlapping(a, b) || ClearlyOverlapping(b, a)) return true;
    if (ClearlyApart(a, b) || ClearlyApart(b, a)) return false;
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
    // A side that moved since it was posed has changed, so its pair is tested anew, on its present pose.
    PoseObject(e0);
    PoseObject(e1);
    ColliderEntry& trigger = e0.trigger ? e0 : e1;
    ColliderEntry& other = e0.trigger ? e1 : e0;
    if (trigger.kind != WorldShape::Kind::Mesh && other.kind != WorldShape::Kind::Mesh) {
        const ColliderEntry& low = e0.index < e1.index ? e0 : e1;
        const ColliderEntry& high = e0.index < e1.index ? e1 : e0;
        ConvexResult& known = w.convexResults[{low.index, high.index}];
        const bool unchanged = known.epochA == low.epoch && known.epochB == high.epoch &&
                               low.changedStep <= known.testedStep && high.changedStep <= known.testedStep;
        if (!unchanged) {
            known.overlapping = OverlappingConvex(w, trigger, other) || (other.trigger && OverlappingConvex(w, other, trigger));
            known.epochA = low.epoch;
            known.epochB = high.epoch;
        }
        known.testedStep = w.steps;
        return known.overlapping;
    }
    if (OverlappingMesh(w, *trigger.object, trigger.index, *other.object, other.index)) return true;
    return other.trigger && OverlappingMesh(w, *other.object, other.index, *trigger.object, trigger.index);
}

}  // namespace fw::physics
