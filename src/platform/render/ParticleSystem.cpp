/*
 * Simulates bursts of particles: Emit appends them with random direction, speed and lifetime, and
 * Update ages, moves and removes them. Both work on one vector, whose size also limits the next
 * burst. Each particle takes four draws from the system's own generator, in a fixed order, so
 * equal calls give equal bursts.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"
#include "platform/object/Methods.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"

namespace fw {
namespace {

constexpr float Gravity = 9.81f;

std::vector<ParticleSystem*>& enabledSystems() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

}  // namespace

void ParticleSystem::OnEnable() { enabledSystems().push_back(this); }

void ParticleSystem::OnDisable() {
    std::erase(enabledSystems(), this);
    _particles.clear();
}

const std::vector<ParticleSystem*>& ParticleSystem::allSystems() { return enabledSystems(); }

float ParticleSystem::NextUnit() {
    // xorshift32: tiny, fast and the same on every platform.
    _randomState ^= _randomState << 13;
    _randomState ^= _randomState >> 17;
    _randomState ^= _randomState << 5;
    // The top 24 bits fit a float exactly, so the largest result is just below 1 and never rounds
    // up to it.
    return float(_randomState >> 8) / float(1u << 24);
}

void ParticleSystem::Emit(int32_t count) {
    // With 250 of 256 alive, a call for 12 adds 6. The floor of 0 keeps the clamp's range valid
    // when maxParticles drops below the living count.
    const int32_t room = std::max(maxParticles - particleCount(), 0);
    count = std::clamp(count, 0, room);
    const glm::vec3 origin = transform().TransformPoint(offset);
    const glm::quat orientation = transform().rotation();
    const float maxTilt = std::clamp(spreadAngle, 0.0f, 180.0f) * Deg2Rad;
    for (int32_t i = 0; i < count; ++i) {
        // Uniform over the spherical cap: cos(tilt) uniform in [cos(maxTilt), 1].
        const float cosTilt = 1.0f - NextUnit() * (1.0f - std::cos(maxTilt));
        // Rounding could push the difference just below zero, and its root would be NaN.
        const float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
        const float turn = 2.0f * Pi * NextUnit();
        const glm::vec3 direction(sinTilt * std::cos(turn), cosTilt, sinTilt * std::sin(turn));
        Particle p;
        p.position = origin;
        p.velocity = orientation * direction * (startSpeed * (0.5f + 0.5f * NextUnit()));
        // The floor keeps currentSize() from dividing by zero when startLifetime is 0.
        p.lifetime = std::max(startLifetime * (0.75f + 0.25f * NextUnit()), 0.01f);
        p.size = startSize;
        p.color = startColor;
        _particles.push_back(p);
    }
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    const glm::vec3 fall(0.0f, -Gravity * gravityModifier, 0.0f);
    for (Particle& p : _particles) {
        p.age += dt;
        // Velocity changes first, so this step's move already includes its gravity.
        p.velocity += fall * dt;
        p.position += p.velocity * dt;
    }
    // Runs after ageing, so survivors have age below lifetime and currentSize() cannot turn
    // negative for a positive size.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace fw

FW_REGISTER_COMPONENT(fw::ParticleSystem)
FW_REGISTER_METHOD(fw::ParticleSystem, EmitBurst)
