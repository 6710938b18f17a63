#pragma once
// The process-wide navigation mesh: the baked Detour mesh, one query object for the game's questions,
// and the crowd that moves every NavMeshAgent. There is one level at a time, so there is one mesh; it
// is cleared when the scene changes. Main loop only.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/nav/NavMeshBuilder.h"
#include "platform/object/TypeRegistry.h"

namespace fw {

enum class NavMeshPathStatus : int32_t { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshPath {
    std::vector<glm::vec3> corners;  // from the start to the end, both on the mesh
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};

struct NavMeshHit {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};  // of the edge that stopped a raycast; zero otherwise
    float distance = 0.0f;
    bool hit = false;
};

// A crowd agent as NavMeshAgent holds it: an id that follows the agent while the crowd moves it from
// slot to slot. A handle from before the last Load or Clear reads as invalid.
struct NavAgentHandle {
    int32_t index = -1;
    uint32_t generation = 0;
};

// How carefully an agent steers around its neighbours, as the mainstream engines name it: the higher,
// the more velocities it tries each update (High tries about seven times as many as Low).
enum class ObstacleAvoidanceType : int32_t {
    NoObstacleAvoidance = 0,  // only pushed apart from overlapping agents
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4,
};
FW_ENUM(ObstacleAvoidanceType, NoObstacleAvoidance, LowQualityObstacleAvoidance, MedQualityObstacleAvoidance,
        GoodQualityObstacleAvoidance, HighQualityObstacleAvoidance)

struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;         // units per second
    float acceleration = 8.0f;  // units per second squared
    ObstacleAvoidanceType avoidance = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
    bool operator==(const NavAgentParams&) const = default;
};

class NavMesh {
public:
    static constexpr int32_t MaxAgents = 2500;

    // mesh
    // Makes a baked mesh the current one (replacing any other; every agent leaves the old crowd and joins
    // the new one on the next agent update). False, leaving no mesh, when the query or the crowd cannot
    // be set up on it.
    static bool Load(DetourNavMeshPtr mesh);
    static bool IsBaked();
    static void Clear();
    static int32_t PolygonCount();
    // Moves on with every Load and Clear.
    static uint32_t Generation();

    // queries
    // The nearest point on the mesh within maxDistance of `position`.
    static bool SamplePosition(const glm::vec3& position, float maxDistance, glm::vec3& out);
    // A path between the points of the mesh nearest to `from` and `to`. False (and PathInvalid) when
    // either has no mesh near it; a PathPartial path ends at the reachable point nearest to `to`.
    static bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path);
    // Walks the mesh surface from `from` towards `to`. True when an edge of the mesh stops it first
    // (then `hit` is where); false when `to` is reached.
    static bool Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& hit);

    // crowd (NavMeshAgent's side)
    // Joins the crowd at the mesh point nearest `position`; an invalid handle when there is no mesh near,
    // no mesh at all, or the crowd is full.
    static NavAgentHandle AddAgent(const glm::vec3& position, const NavAgentParams& params);
    static bool IsValid(const NavAgentHandle& handle);
    static void RemoveAgent(NavAgentHandle& handle);
    static void SetAgentParams(const NavAgentHandle& handle, const NavAgentParams& params);
    // The point of the mesh nearest `target` within an agent's reach (a couple of units around it).
    static bool SnapTarget(const glm::vec3& target, glm::vec3& out);
    static bool RequestMove(const NavAgentHandle& handle, const glm::vec3& target);
    // Drops the move request; the agent brakes to a halt at its acceleration.
    static void ResetMove(const NavAgentHandle& handle);
    static glm::vec3 AgentPosition(const NavAgentHandle& handle);
    static glm::vec3 AgentVelocity(const NavAgentHandle& handle);
    // The path for the last RequestMove has been computed (in full or as far as the target is reachable).
    static bool AgentHasPath(const NavAgentHandle& handle);
    // Path length from the agent to the end of its path, when it has one.
    static float AgentRemainingDistance(const NavAgentHandle& handle);
    // The end of the agent's path lies among its next few corners, no further than `distance` along them.
    // Cheap: it reads what the crowd update computed.
    static bool AgentNearPathEnd(const NavAgentHandle& handle, float distance);
    static void UpdateCrowd(float deltaTime);
    static int32_t AgentCount();
};

}  // namespace fw
