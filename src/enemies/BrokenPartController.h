#pragma once
// One pre-cut body piece of an enemy. The pieces wait inactive inside the enemy; the burst lets them
// fly, and a few seconds later each piece stops being simulated, shrinks away and is destroyed.

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

namespace fw {
class Rigidbody;
}

class BrokenPartController : public fw::Behaviour {
public:
    fw::Ref<fw::Rigidbody> rb;  // on the piece's own object, taken on creation

    void Awake() override;
    // The piece's first active frame: for a piece of an enemy, right after its burst.
    void Start() override;
};
