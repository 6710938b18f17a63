#pragma once
// One piece of the wave's fence: a trigger volume that counts the bodies entering it.

#include <cstdint>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

namespace fw::bench {

class WaveFence final : public Behaviour {
public:
    // state
    int32_t entries() const { return _entries; }

    // handlers
    void OnTriggerEnter(Collider& other) override;

private:
    int32_t _entries = 0;
};

}  // namespace fw::bench
