#include "WaveArena.h"

#include "platform/time/Random.h"

namespace fw::bench {
namespace {

// The mesh is shrunk by the agent radius (0.5) from every edge and wall; a unit keeps points well
// inside it, where the nearest mesh point is the point itself.
constexpr float Clearance = 1.0f;

bool InsideAnObstacle(const glm::vec2& point) {
    for (const WaveObstacle& o : WaveObstacles)
        if (glm::all(glm::lessThanEqual(glm::abs(point - o.center), o.halfSize + Clearance))) return true;
    return false;
}

}  // namespace

glm::vec3 RandomGroundPoint(float groundSize) {
    const float reach = groundSize * 0.5f - Clearance;
    glm::vec2 point;
    do {
        const float x = Random::Range(-reach, reach);
        const float z = Random::Range(-reach, reach);
        point = {x, z};
    } while (InsideAnObstacle(point));
    return {point.x, 0.0f, point.y};
}

}  // namespace fw::bench
