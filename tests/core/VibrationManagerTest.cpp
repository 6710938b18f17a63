/*
 * Swaps the haptics backend for one that records each impact, then checks the strengths, the log
 * lines and the timing that the vibration manager produces. Single impacts are checked right after
 * the call, repeated ones by running frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/VibrationManager.h"
#include "platform/log/Log.h"
#include "support/EngineFixture.h"

namespace {

struct Recorder : fw::HapticsBackend {
    // Points into the fixture because the haptics system takes ownership of the recorder, while
    // the test still needs the results.
    std::vector<fw::HapticStrength>* impacts;
    explicit Recorder(std::vector<fw::HapticStrength>* out) : impacts(out) {}
    void Impact(fw::HapticStrength s) override { impacts->push_back(s); }
};

class Vibration : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fw::Haptics::SetBackend(std::make_unique<Recorder>(&impacts));
    }
    void TearDown() override {
        // Drops the recorder while the vector it writes to still exists.
        fw::Haptics::SetBackend(nullptr);
        EngineFixture::TearDown();
    }
    std::vector<fw::HapticStrength> impacts;
};

}  // namespace

TEST_F(Vibration, SingleImpactForwardsTheStrengthAndLogsOnlyWhenAsked) {
    fw::LogCapture log;
    VibrationManager::SingleImpact(fw::HapticStrength::Heavy, true);
    VibrationManager::SingleImpact(fw::HapticStrength::Light, false);
    EXPECT_EQ(impacts, (std::vector{fw::HapticStrength::Heavy, fw::HapticStrength::Light}));
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Detected Heavy Vibration."}));
}

TEST_F(Vibration, WithoutHapticsTheLogStepStillRuns) {
    fw::Haptics::SetBackend(nullptr);
    fw::LogCapture log;
    VibrationManager::SingleImpact(fw::HapticStrength::Medium, true);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Detected Medium Vibration."}));
}

TEST_F(Vibration, MultipleImpactSpacesItsImpactsTheFirstOnTheNextTweenUpdate) {
    VibrationManager::MultipleImpact(fw::HapticStrength::Light, 3, 0.5f, false);
    EXPECT_TRUE(impacts.empty());
    // At 60 frames a second and 0.5 s spacing, the impacts are in by frames 1, 30 and 60.
    Frames(1);
    EXPECT_EQ(impacts.size(), 1u);
    Frames(29);  // 0.5 s after the call
    EXPECT_EQ(impacts.size(), 2u);
    Frames(30);
    EXPECT_EQ(impacts.size(), 3u);
    // Another second passes without a fourth impact, so the sequence ends at the requested count.
    Frames(60);
    EXPECT_EQ(impacts.size(), 3u);
}
