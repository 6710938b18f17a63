/*
 * Checks particle bursts: their motion and lifetime, the particle limit, and where they start
 * relative to the object. The tests emit directly or by method name and read the particle list,
 * either at once or after a number of frames.
 */
#include <gtest/gtest.h>

#include "platform/math/Math.h"
#include "platform/object/Methods.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Random.h"
#include "support/EngineFixture.h"

namespace {

class ParticleSystemBursts : public EngineFixture {
protected:
    fw::ParticleSystem& Make() {
        auto& go = scene().CreateObject("sparks");
        go.transform().localPosition = {0.0f, 1.0f, 0.0f};
        return go.AddComponent<fw::ParticleSystem>();
    }
};

TEST_F(ParticleSystemBursts, ABurstFliesUpFallsAndIsGoneAfterItsLifetime) {
    fw::ParticleSystem& system = Make();
    system.spreadAngle = 0.0f;
    system.startLifetime = 0.5f;
    system.Emit(10);
    ASSERT_EQ(system.particleCount(), 10);
    // Six frames are 0.1 s. Without spread the burst goes straight up, so x must not change.
    Frames(6);
    for (const auto& p : system.particles()) {
        EXPECT_GT(p.position.y, 1.0f);
        EXPECT_NEAR(p.position.x, 0.0f, 1e-5f);
        EXPECT_LT(p.currentSize(), system.startSize);
    }
    const float riseAfterTenthOfASecond = system.particles().front().velocity.y;
    Frames(6);
    EXPECT_LT(system.particles().front().velocity.y, riseAfterTenthOfASecond);  // gravity
    // 6 + 6 + 19 = 31 frames, about 0.517 s, so the lifetime of 0.5 s has run out.
    Frames(19);  // just past 0.5 s
    EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleSystemBursts, ABurstStopsAtMaxParticlesAndLeavesGameplayRandomAlone) {
    fw::ParticleSystem& system = Make();
    system.maxParticles = 12;
    fw::Random::InitState(7);
    const float expected = fw::Random::Value();
    // The same seed again: if emitting drew from this generator, the next value would differ from
    // the one read before.
    fw::Random::InitState(7);
    system.Emit(8);
    // 16 are asked for in all, so this burst adds only 4.
    system.Emit(8);
    EXPECT_EQ(system.particleCount(), 12);
    EXPECT_FLOAT_EQ(fw::Random::Value(), expected);
    system.SetEnabled(false);
    EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleSystemBursts, DataNamesABurstThatStartsAtTheOffsetInTheObjectsSpace) {
    fw::ParticleSystem& system = Make();
    system.transform().localRotation = fw::Euler(0.0f, 90.0f, 0.0f);  // its forward is the world's +x
    system.offset = {0.0f, 0.0f, 1.2f};                              // in front of it
    system.burstCount = 5;
    ASSERT_TRUE(fw::Methods::Call(system, "EmitBurst"));
    ASSERT_EQ(system.particleCount(), 5);
    // No frame has run, so these are the starting points: the yaw turns 1.2 along z into 1.2 along
    // x, added to the object at (0, 1, 0).
    for (const auto& p : system.particles()) {
        EXPECT_NEAR(p.position.x, 1.2f, 1e-5f);
        EXPECT_NEAR(p.position.y, 1.0f, 1e-5f);
        EXPECT_NEAR(p.position.z, 0.0f, 1e-5f);
    }
}

}  // namespace
