#include "WaveFence.h"

#include "platform/physics/Collider.h"

FW_REGISTER_COMPONENT(fw::bench::WaveFence)

namespace fw::bench {

// handlers

void WaveFence::OnTriggerEnter(Collider& other) {
    // A body's solid shape, not its trigger sphere brushing the fence as well, is the body entering.
    if (!other.isTrigger && other.attachedRigidbody()) ++_entries;
}

}  // namespace fw::bench
