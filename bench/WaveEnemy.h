#pragma once
// An enemy of the wave: wanders the mesh at walking pace, and chases the player at a run while it is
// within sight. It looks around every 0.1 s; `checkSlot` staggers the looks of a crowd over the frames
// of that period, so no one frame pays for all of them. It also counts the bodies that enter its own
// trigger colliders.

#include <cstdint>

#include "WaveArena.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"

namespace fw::bench {

class WaveEnemy final : public Behaviour {
public:
    static constexpr int32_t CheckSlots = 6;  // frames of 1/60 s in one look-around period

    float walkSpeed = 2.0f;     // units per second
    float chaseSpeed = 8.0f;
    float sightRange = 10.0f;   // the player this close (or closer) is chased
    float arrivalRange = 3.0f;  // a wander point this close is reached
    float checkPeriod = 0.1f;   // seconds between looks
    int32_t checkSlot = 0;      // 0 .. CheckSlots - 1
    float groundSize = WaveGroundSize;  // the width of the ground its wander points lie on
    Ref<Transform> player;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("walkSpeed", &WaveEnemy::walkSpeed)
            .Field("chaseSpeed", &WaveEnemy::chaseSpeed)
            .Field("sightRange", &WaveEnemy::sightRange)
            .Field("arrivalRange", &WaveEnemy::arrivalRange)
            .Field("checkPeriod", &WaveEnemy::checkPeriod)
            .Field("checkSlot", &WaveEnemy::checkSlot)
            .Field("groundSize", &WaveEnemy::groundSize)
            .Field("player", &WaveEnemy::player);
    }

    // lifecycle
    void Start() override;
    void Update() override;

    // state
    bool isChasing() const { return _chasing; }
    int32_t chaseCount() const { return _chaseCount; }
    int32_t entries() const { return _entries; }

    // handlers
    void OnTriggerEnter(Collider& other) override;

private:
    void LookAround();
    void Wander();

    Ref<NavMeshAgent> _agent;  // on this object
    int64_t _nextCheckMicros = 0;
    bool _chasing = false;
    int32_t _chaseCount = 0;  // chases begun
    int32_t _entries = 0;
};

}  // namespace fw::bench
