#pragma once
// Bursts of small particles (sparks, dust, coins' glitter): Emit(count) throws `count` particles out
// from the object's point `offset` (in its local space), spread in a cone about its up direction; each flies under gravity and
// shrinks away over its lifetime. Particles live in world space, so moving the emitter leaves earlier
// ones where they were. They are drawn as tiny lit cubes.
//
// EmitBurst() throws `burstCount`: data names it, e.g. an animation event on the emitter's object at the
// moment a tool strikes.
//
// The simulation runs in Update on the scaled clock, with or without a window. Its randomness comes
// from a generator of its own (seeded the same way for every system), so effects never change the
// draws gameplay takes from fw::Random.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

namespace fw {

class ParticleSystem final : public Behaviour {
public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;       // seconds
        float lifetime = 1.0f;  // seconds
        float size = 0.1f;      // edge of the cube at birth, units
        glm::vec4 color{1.0f};

        float currentSize() const { return size * (1.0f - age / lifetime); }
    };

    float startLifetime = 0.8f;   // seconds; each particle gets 75..100 % of it
    float startSpeed = 4.0f;      // units per second; each particle gets 50..100 % of it
    float startSize = 0.15f;      // units
    glm::vec4 startColor{1.0f, 0.85f, 0.3f, 1.0f};
    float gravityModifier = 1.0f; // times 9.81 units/s² downwards
    float spreadAngle = 45.0f;    // degrees from the object's up; 180 throws in every direction
    int32_t maxParticles = 256;   // a burst beyond it is cut short
    int32_t burstCount = 12;      // what EmitBurst throws
    glm::vec3 offset{0.0f};       // where particles start, in the object's local space

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("startLifetime", &ParticleSystem::startLifetime)
            .Field("startSpeed", &ParticleSystem::startSpeed)
            .Field("startSize", &ParticleSystem::startSize)
            .Field("startColor", &ParticleSystem::startColor)
            .Field("gravityModifier", &ParticleSystem::gravityModifier)
            .Field("spreadAngle", &ParticleSystem::spreadAngle)
            .Field("maxParticles", &ParticleSystem::maxParticles)
            .Field("burstCount", &ParticleSystem::burstCount)
            .Field("offset", &ParticleSystem::offset);
    }

    // These keep the list of enabled systems that the renderer walks; the class is final so that no
    // override can skip them.
    void OnEnable() override;
    void OnDisable() override;  // the living particles vanish
    void Update() override;

    void Emit(int32_t count);
    void EmitBurst() { Emit(burstCount); }
    void Clear() { _particles.clear(); }
    int32_t particleCount() const { return int32_t(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }

    // Enabled systems, in the order they were enabled.
    static const std::vector<ParticleSystem*>& allSystems();

private:
    float NextUnit();  // in [0, 1)

    std::vector<Particle> _particles;
    uint32_t _randomState = 0x9E3779B9u;
};

}  // namespace fw
