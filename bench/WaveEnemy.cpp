#include "WaveEnemy.h"

#include "WaveArena.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"

FW_REGISTER_COMPONENT(fw::bench::WaveEnemy)

namespace fw::bench {
namespace {

float GroundDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

}  // namespace

// lifecycle

void WaveEnemy::Start() {
    _agent = GetComponent<NavMeshAgent>();
    const int64_t period = Time::ToMicros(checkPeriod);
    _nextCheckMicros = Time::timeMicros() + period * (checkSlot % CheckSlots) / CheckSlots;
    Wander();
}

void WaveEnemy::Update() {
    if (Time::timeMicros() < _nextCheckMicros) return;
    _nextCheckMicros += Time::ToMicros(checkPeriod);
    LookAround();
}

// handlers

void WaveEnemy::OnTriggerEnter(Collider& other) {
    // Both of a pair hear of it: a solid body entering one of our triggers counts, our own capsule
    // entering someone else's trigger (or two triggers meeting) does not.
    if (!other.isTrigger && other.attachedRigidbody()) ++_entries;
}

// internals

void WaveEnemy::LookAround() {
    NavMeshAgent* agent = _agent.Get();
    if (!agent) return;
    const glm::vec3 position = transform().position();
    if (const Transform* target = player.Get(); target && GroundDistance(position, target->position()) <= sightRange) {
        if (!_chasing) ++_chaseCount;
        _chasing = true;
        agent->speed = chaseSpeed;
        agent->SetDestination(target->position());
        return;
    }
    if (_chasing) {
        // The player got away: back to wandering, somewhere new.
        _chasing = false;
        Wander();
        return;
    }
    if (GroundDistance(position, agent->destination()) <= arrivalRange) Wander();
}

void WaveEnemy::Wander() {
    NavMeshAgent* agent = _agent.Get();
    if (!agent) return;
    agent->speed = walkSpeed;
    agent->SetDestination(RandomGroundPoint(groundSize));
}

}  // namespace fw::bench
