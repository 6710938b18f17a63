#pragma once
// An object that walks the navigation mesh as one agent of the crowd.
//
// Agents move in the Animation stage (after the animators): the crowd steps by the frame's time, then
// each agent writes its position, and with updateRotation a yaw turned towards its velocity, to its
// transform. Moving the transform from outside (a tween, a teleport) re-places the agent there on the
// next update; its destination stays. An agent that is enabled before the mesh is baked, or that stands
// off the mesh, joins as soon as there is mesh under it; a destination asked for before the bake is
// kept until then. Disabling the agent takes it out of the crowd and forgets its destination.

#include <glm/glm.hpp>

#include "platform/nav/NavMesh.h"
#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

namespace fw {

class NavMeshAgent final : public Behaviour {
public:
    float speed = 3.5f;             // units per second; changes take effect on the next update
    float acceleration = 8.0f;      // units per second squared
    float angularSpeed = 120.0f;    // degrees per second
    float stoppingDistance = 0.0f;  // the agent stops once its path has no more than this left
    float radius = 0.5f;            // for avoiding other agents; the mesh is already shrunk by its own radius
    float height = 2.0f;
    bool updateRotation = true;
    // How carefully it steers around other agents; a crowd of many can afford only a cheap one.
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
    // Halts the agent (braking at its acceleration) while keeping its destination.
    bool isStopped = false;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("speed", &NavMeshAgent::speed)
            .Field("acceleration", &NavMeshAgent::acceleration)
            .Field("angularSpeed", &NavMeshAgent::angularSpeed)
            .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
            .Field("radius", &NavMeshAgent::radius)
            .Field("height", &NavMeshAgent::height)
            .Field("updateRotation", &NavMeshAgent::updateRotation)
            .Field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType)
            .Field("isStopped", &NavMeshAgent::isStopped);
    }

    // lifecycle
    void OnEnable() override;
    void OnDisable() override;

    // operations
    // Sends the agent to the mesh point nearest `target`. False, changing nothing, when the mesh has no
    // point within a couple of units of it. Before the mesh is baked the target is kept as given.
    bool SetDestination(const glm::vec3& target);
    // The destination on the mesh (as asked, before a bake).
    glm::vec3 destination() const { return _destination; }
    // Length of the path still to walk; the straight distance while the path is being computed, 0
    // without a destination.
    float remainingDistance() const;
    bool hasPath() const;
    glm::vec3 velocity() const;
    // Places the agent at the mesh point nearest `position` now, keeping its destination; false (and
    // nothing moves) when there is no mesh near.
    bool Warp(const glm::vec3& position);
    // Forgets the destination; the agent brakes to a halt.
    void ResetPath();
    bool isOnNavMesh() const { return NavMesh::IsValid(_handle); }

    // Runs in the Animation stage: every agent's part before and after the crowd steps.
    static void UpdateAll(float deltaTime);

private:
    // What the crowd should use now: a stopped or arrived agent gets no speed, so it brakes at its
    // acceleration and keeps its path.
    NavAgentParams Params() const;
    bool Join(const glm::vec3& position);
    void Leave();
    void BeforeCrowdStep();
    void AfterCrowdStep(float deltaTime);
    void WriteTransform(float deltaTime);

    NavAgentHandle _handle;
    NavAgentParams _appliedParams;
    glm::vec3 _destination{0.0f};
    bool _hasDestination = false;
    bool _destinationSent = false;  // the crowd has been asked for the current destination
    bool _arrived = false;          // came within stoppingDistance of the destination
    glm::vec3 _writtenPosition{0.0f};  // world position this agent last gave its transform
};

}  // namespace fw
