#include "platform/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log/Log.h"
#include "platform/math/Math.h"
#include "platform/object/GameObject.h"

FW_REGISTER_COMPONENT(fw::NavMeshAgent)

namespace fw {
namespace {

// A transform further than this from where the agent last put it was moved by someone else.
constexpr float ExternalMoveTolerance = 0.001f;
// With a stopping distance of 0 the crowd only creeps up on the goal; this close counts as there.
constexpr float ArrivalTolerance = 0.05f;
// Below this ground speed the heading is noise, so the agent keeps facing where it faced.
constexpr float TurnSpeedThreshold = 0.05f;

// Enabled agents in the order they were enabled; ids, so a destroyed one reads as gone.
std::vector<ObjectId>& agents() {
    static std::vector<ObjectId> list;
    return list;
}

}  // namespace

// lifecycle

void NavMeshAgent::OnEnable() {
    agents().push_back(Id());
    if (NavMesh::IsBaked()) Join(transform().position());
}

void NavMeshAgent::OnDisable() {
    ResetPath();
    Leave();
    std::erase(agents(), Id());
}

// operations

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    glm::vec3 onMesh = target;
    if (NavMesh::IsBaked() && !NavMesh::SnapTarget(target, onMesh)) return false;
    _destination = onMesh;
    _hasDestination = true;
    _arrived = false;
    _destinationSent = NavMesh::RequestMove(_handle, onMesh);
    return true;
}

float NavMeshAgent::remainingDistance() const {
    if (!_hasDestination) return 0.0f;
    if (_destinationSent && NavMesh::AgentHasPath(_handle)) return NavMesh::AgentRemainingDistance(_handle);
    return glm::distance(isOnNavMesh() ? NavMesh::AgentPosition(_handle) : transform().position(), _destination);
}

bool NavMeshAgent::hasPath() const { return _hasDestination && _destinationSent && NavMesh::AgentHasPath(_handle); }

glm::vec3 NavMeshAgent::velocity() const { return NavMesh::AgentVelocity(_handle); }

bool NavMeshAgent::Warp(const glm::vec3& position) {
    glm::vec3 onMesh;
    if (!isActiveAndEnabled() || !NavMesh::SnapTarget(position, onMesh)) return false;
    Leave();
    return Join(onMesh);
}

void NavMeshAgent::ResetPath() {
    _hasDestination = false;
    _destinationSent = false;
    _arrived = false;
    NavMesh::ResetMove(_handle);
}

void NavMeshAgent::UpdateAll(float deltaTime) {
    if (!NavMesh::IsBaked()) return;
    // A copy: nothing here should enable or disable agents, but the list must not move under the walk.
    const std::vector<ObjectId> list = agents();
    for (const ObjectId id : list)
        if (auto* agent = static_cast<NavMeshAgent*>(Object::Resolve(id)); agent && agent->isActiveAndEnabled())
            agent->BeforeCrowdStep();
    NavMesh::UpdateCrowd(deltaTime);
    for (const ObjectId id : list)
        if (auto* agent = static_cast<NavMeshAgent*>(Object::Resolve(id)); agent && agent->isActiveAndEnabled())
            agent->AfterCrowdStep(deltaTime);
}

// internals

NavAgentParams NavMeshAgent::Params() const {
    return {radius, height, (isStopped || _arrived) ? 0.0f : speed, acceleration, obstacleAvoidanceType};
}

bool NavMeshAgent::Join(const glm::vec3& position) {
    _handle = NavMesh::AddAgent(position, Params());
    if (!NavMesh::IsValid(_handle)) return false;
    _appliedParams = Params();
    // The crowd plans again from the new place (or for the first time).
    _destinationSent = false;
    transform().SetPosition(NavMesh::AgentPosition(_handle));
    _writtenPosition = transform().position();
    return true;
}

void NavMeshAgent::Leave() { NavMesh::RemoveAgent(_handle); }

void NavMeshAgent::BeforeCrowdStep() {
    if (!isOnNavMesh()) {
        // Not joined yet, off the mesh, or the mesh was baked again since.
        if (!Join(transform().position())) return;
    } else if (glm::distance(transform().position(), _writtenPosition) > ExternalMoveTolerance) {
        Leave();
        if (!Join(transform().position())) return;
    }

    if (_hasDestination && !_destinationSent) {
        glm::vec3 onMesh;
        if (!NavMesh::SnapTarget(_destination, onMesh)) {
            Log::Warning("NavMeshAgent on '{}': destination ({}, {}, {}) is not near the nav mesh; dropped",
                         gameObject().name, _destination.x, _destination.y, _destination.z);
            ResetPath();
        } else {
            _destination = onMesh;
            _destinationSent = NavMesh::RequestMove(_handle, onMesh);
            _arrived = false;
        }
    }

    if (const NavAgentParams params = Params(); params != _appliedParams) {
        NavMesh::SetAgentParams(_handle, params);
        _appliedParams = params;
    }
}

void NavMeshAgent::AfterCrowdStep(float deltaTime) {
    if (!isOnNavMesh()) return;
    if (_hasDestination && _destinationSent && !_arrived &&
        NavMesh::AgentNearPathEnd(_handle, std::max(stoppingDistance, ArrivalTolerance)))
        _arrived = true;
    WriteTransform(deltaTime);
}

void NavMeshAgent::WriteTransform(float deltaTime) {
    Transform& t = transform();
    t.SetPosition(NavMesh::AgentPosition(_handle));
    _writtenPosition = t.position();
    if (!updateRotation) return;
    const glm::vec3 v = velocity();
    if (glm::length(glm::vec2(v.x, v.z)) < TurnSpeedThreshold) return;
    // Yaw about +y, measured from +z towards +x.
    const glm::vec3 forward = t.forward();
    const float currentYaw = std::atan2(forward.x, forward.z) * Rad2Deg;
    const float targetYaw = std::atan2(v.x, v.z) * Rad2Deg;
    const float yaw = MoveTowardsAngle(currentYaw, targetYaw, angularSpeed * deltaTime);
    t.SetRotation(AngleAxis(yaw, {0.0f, 1.0f, 0.0f}));
}

}  // namespace fw
