/*
 * Turns a chain of right-angled corners into a rounded road: GeneratePoints lays out the corners,
 * PathPointsWithBewel swaps the inner ones for arcs, and the resulting points become the Bezier
 * path that markers and road follow. PickBevelCase supplies the centre and starting angle for an
 * arc from the directions of the legs that meet there. The rounded points also stay in
 * `beweledPathPoints` until the next run.
 */
#include "tracks/AutoZigZagPathGenerator.h"

#include <cmath>

#include "platform/math/Math.h"
#include "platform/paths/PathCreator.h"
#include "platform/paths/RoadMeshCreator.h"
#include "platform/time/Random.h"
#include "tracks/RequireComponent.h"
#include "tracks/RoadSegment.h"

FW_REGISTER_COMPONENT(AutoZigZagPathGenerator)

namespace {

// Describes an arc for one kind of corner. For legs running +z then +x with a corner at (0, 25)
// and radius 5, offset (1, -1) puts the centre at (5, 20); angle 180 gives (0, 20) on the incoming
// leg, and stepping down to 90 gives (5, 25) on the outgoing one.
struct BevelCase {
    glm::vec2 centreOffset;  // from the corner, in units of the radius (x, z)
    float startAngle;        // degrees
    float turn;              // +1 or -1: the sense in which the angle steps
};

// The arc that replaces a corner, by the directions of its two legs (the first case that holds).
bool PickBevelCase(const glm::vec3& p, const glm::vec3& c, const glm::vec3& n, BevelCase& out) {
    // Entries here pair by index with the conditions in `holds`, so both tables must keep the same
    // order and length.
    const BevelCase cases[] = {
        {{1, 1}, 180.0f, 1.0f},   {{1, 1}, 270.0f, -1.0f}, {{1, -1}, 90.0f, 1.0f}, {{1, -1}, 180.0f, -1.0f},
        {{-1, -1}, 90.0f, -1.0f}, {{-1, -1}, 0.0f, 1.0f},  {{-1, 1}, 0.0f, -1.0f}, {{-1, 1}, 270.0f, 1.0f},
    };
    // Generated corners join a leg along z to a leg along x, so just one condition holds for them.
    // Slanted legs can meet two conditions, and then the order decides.
    const bool holds[] = {
        p.z > c.z && n.x > c.x, p.x > c.x && n.z > c.z, p.x > c.x && n.z < c.z, p.z < c.z && n.x > c.x,
        p.x < c.x && n.z < c.z, p.z < c.z && n.x < c.x, p.z > c.z && n.x < c.x, p.x < c.x && n.z > c.z,
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        if (holds[i]) {
            out = cases[i];
            return true;
        }
    return false;
}

}  // namespace

void AutoZigZagPathGenerator::Awake() {
    RoadSegment::RequireCompanions(gameObject());
}

void AutoZigZagPathGenerator::GeneratePath() {
    RoadSegment::CheckPoints("AutoZigZagPathGenerator", gameObject(), amountOfPoints);
    fw::RoadMeshCreator& road = RequireComponent<fw::RoadMeshCreator>(gameObject());
    InitializePath();
    RoadSegment::SetUpRoad(road, pathLenght, roadWidth);
}

void AutoZigZagPathGenerator::InitializePath() {
    fw::PathCreator& creator = RequireComponent<fw::PathCreator>(gameObject());
    const std::vector<glm::vec3> points = PathPointsWithBewel(GeneratePoints());
    creator.bezierPath = fw::BezierPath(points);
    creator.bezierPath.globalNormalsAngle = 90.0f;
    // Much shorter than the 0.3 of AutoPathGenerator: long control handles would make the curve
    // swing away from the straight legs and the arc points.
    creator.bezierPath.autoControlLength = 0.01f;
    creator.maxAngleError = 45.0f;
    RemovePreviousStartAndFinish();
    if (useStartAndFinish) {
        const fw::VertexPath& path = creator.path();
        previousStartPrefab = RoadSegment::Spawn(startPrefab, transform(), path, 0.0f);
        // The finish uses the measured length because rounding shortens the road: with the
        // defaults and no height change, each of the three corners replaces 10 units of leg by an
        // arc of about 7.85, leaving about 93.6 of the 100.
        previousFinishPrefab = RoadSegment::Spawn(finishPrefab, transform(), path, path.Length());
        AdjustRotations();
    }
}

std::vector<glm::vec3> AutoZigZagPathGenerator::GeneratePoints() {
    std::vector<glm::vec3> points{glm::vec3(0.0f)};
    const float leg = pathLenght / float(amountOfPoints - 1);
    for (int32_t i = 1; i < amountOfPoints; ++i) {
        glm::vec3 step(0.0f);
        // Odd legs go forward and even ones sideways, so two neighbouring legs are never in line
        // and each inner point is a real corner.
        if (i % 2 == 1) {
            step.z = leg;
        } else {
            // The integer range leaves out its upper bound: a draw of 0 gives -1 and a draw of 1
            // gives +1.
            const float sign = float(2 * fw::Random::Range(0, 2) - 1);
            step.x = leg * sign;
        }
        // Height is added to the step, not to the point, so it builds up from leg to leg and can
        // drift further than `yRandomness` from the origin.
        if (useY) step.y = fw::Random::Range(-yRandomness, yRandomness);
        points.push_back(points.back() + step);
    }
    return points;
}

std::vector<glm::vec3> AutoZigZagPathGenerator::PathPointsWithBewel(const std::vector<glm::vec3>& generatedPoints) {
    // The member is reused between calls; without the clear, a second generation would append to
    // the old track.
    beweledPathPoints.clear();
    if (generatedPoints.empty()) return beweledPathPoints;
    beweledPathPoints.push_back(generatedPoints.front());
    // The first and last points have no second leg and are kept as they are. With the default 5
    // points and 10 steps, the three inner corners give 30 points, so 32 in all.
    for (size_t i = 1; i + 1 < generatedPoints.size(); ++i) {
        const std::vector<glm::vec3> arc =
            GenerateBewelPoints(generatedPoints[i - 1], generatedPoints[i], generatedPoints[i + 1]);
        // The arc's last point is left out: the next leg's Bezier leads there on its own.
        for (int32_t j = 0; j < cornerBewelResolution; ++j) beweledPathPoints.push_back(arc[size_t(j)]);
    }
    if (generatedPoints.size() > 1) beweledPathPoints.push_back(generatedPoints.back());
    return beweledPathPoints;
}

std::vector<glm::vec3> AutoZigZagPathGenerator::GenerateBewelPoints(const glm::vec3& prevCorner,
                                                                    const glm::vec3& corner,
                                                                    const glm::vec3& nextCorner) const {
    // A resolution of zero or less counts as 0, which keeps the array size positive and avoids
    // dividing by zero below. The caller then takes nothing from the one-point arc.
    const int32_t k = std::max(cornerBewelResolution, 0);
    std::vector<glm::vec3> arc(size_t(k) + 1, glm::vec3(0.0f));
    BevelCase bevel;
    // Three corners in a line make no corner: the arc stays at the origin, as designed.
    if (!PickBevelCase(prevCorner, corner, nextCorner, bevel) || k == 0) return arc;
    const float radius = cornerBewelRadius;
    const float step = cornerAngle / float(k);
    const glm::vec2 centre(corner.x + bevel.centreOffset.x * radius, corner.z + bevel.centreOffset.y * radius);
    for (int32_t j = 0; j <= k; ++j) {
        const float theta = (bevel.startAngle + bevel.turn * float(j) * step) * fw::Pi / 180.0f;
        // The arc is level at the corner's height, so any climb or drop happens on the legs
        // between arcs.
        arc[size_t(j)] = glm::vec3(centre.x + radius * std::cos(theta), corner.y, centre.y + radius * std::sin(theta));
    }
    return arc;
}

// Works on the path as it stands; no new random points are drawn.
void AutoZigZagPathGenerator::UpdateStartAndFinish() {
    RoadSegment::UpdateStartAndFinish(previousStartPrefab, previousFinishPrefab,
                                      RequireComponent<fw::PathCreator>(gameObject()).path());
}

void AutoZigZagPathGenerator::RemovePreviousStartAndFinish() {
    RoadSegment::RemovePrevious(previousStartPrefab, previousFinishPrefab);
}

void AutoZigZagPathGenerator::AdjustRotations() {
    RoadSegment::AdjustRotations(previousStartPrefab, previousFinishPrefab);
}
