#include "WavePlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"

FW_REGISTER_COMPONENT(fw::bench::WavePlayer)

namespace fw::bench {

// lifecycle

void WavePlayer::Awake() { PlaceAt(0.0f); }

void WavePlayer::Update() { PlaceAt(Time::time()); }

// internals

// The pose is a function of time, so the run never drifts off its circle.
void WavePlayer::PlaceAt(float seconds) {
    const float angle = seconds * speed / std::max(circleRadius, 1e-3f);
    const glm::vec3 position{circleRadius * std::cos(angle), height, circleRadius * std::sin(angle)};
    const glm::vec3 heading{-std::sin(angle), 0.0f, std::cos(angle)};
    transform().SetPositionAndRotation(position, LookRotation(heading));
}

}  // namespace fw::bench
