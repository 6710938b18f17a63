/*
 * Evaluates a smooth curve through anchor points without storing any controls: each segment
 * request derives them afresh from the current anchors, so edits to the anchors or control length
 * show at once. The resulting segment is a self-contained copy that yields positions and
 * derivatives.
 */
#include "platform/paths/BezierPath.h"

#include <utility>

#include "platform/math/Math.h"

namespace fw {

BezierPath::BezierPath(std::vector<glm::vec3> points) : anchorPoints(std::move(points)) {}

int32_t BezierPath::NumSegments() const {
    // The guard keeps an empty path at 0 instead of -1.
    return anchorPoints.size() < 2 ? 0 : int32_t(anchorPoints.size()) - 1;
}

glm::vec3 BezierPath::Segment::Point(float t) const {
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

// The derivative is with respect to t, so its length varies with control spacing and isn't
// normalized.
glm::vec3 BezierPath::Segment::Derivative(float t) const {
    const float u = 1.0f - t;
    return 3.0f * u * u * (p1 - p0) + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

void BezierPath::AutoControls(int32_t anchor, glm::vec3& before, glm::vec3& after) const {
    const glm::vec3 a = anchorPoints[size_t(anchor)];
    glm::vec3 direction(0.0f);  // along the path, from the previous anchor towards the next
    float previousDistance = 0.0f;
    float nextDistance = 0.0f;
    if (anchor > 0) {
        const glm::vec3 offset = a - anchorPoints[size_t(anchor) - 1];
        // Unit vectors give both neighbours equal say in the direction, however far away they are;
        // distance only scales the controls. With neighbours 10 and 2 away and a length of 0.3,
        // the controls sit 3 before and 0.6 after.
        direction += SafeNormalize(offset);
        previousDistance = glm::length(offset);
    }
    if (anchor + 1 < int32_t(anchorPoints.size())) {
        const glm::vec3 offset = anchorPoints[size_t(anchor) + 1] - a;
        direction += SafeNormalize(offset);
        nextDistance = glm::length(offset);
    }
    direction = SafeNormalize(direction);
    before = a - direction * previousDistance * autoControlLength;
    after = a + direction * nextDistance * autoControlLength;
}

// Needs index from 0 to NumSegments() - 1, as nothing is checked here.
BezierPath::Segment BezierPath::GetSegment(int32_t index) const {
    const int32_t last = int32_t(anchorPoints.size()) - 1;
    Segment s;
    s.p0 = anchorPoints[size_t(index)];
    s.p3 = anchorPoints[size_t(index) + 1];
    glm::vec3 unused;
    AutoControls(index, unused, s.p1);
    AutoControls(index + 1, s.p2, unused);
    // The open ends: halfway to the neighbour's control, so the path leaves each end heading for it.
    if (index == 0) {
        glm::vec3 nextBefore;
        AutoControls(1, nextBefore, unused);
        s.p1 = (s.p0 + nextBefore) * 0.5f;
    }
    // A two-anchor path takes both end branches: anchors at 0 and 10 with length 0.3 give controls
    // at 3.5 and 6.5.
    if (index + 1 == last) {
        glm::vec3 previousAfter;
        AutoControls(last - 1, unused, previousAfter);
        s.p2 = (s.p3 + previousAfter) * 0.5f;
    }
    return s;
}

}  // namespace fw
