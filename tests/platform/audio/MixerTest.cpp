#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"

namespace {

// A sound at full scale: a square wave, the loudest a recipe can make.
fw::SoundBuffer LoudSound(float seconds, fw::SoundBus bus = fw::SoundBus::Effects) {
    fw::SoundBuffer sound;
    sound.bus = bus;
    sound.maxVoices = fw::Mixer::VoiceCount;
    sound.loop = bus == fw::SoundBus::Music;
    sound.samples.resize(size_t(seconds * fw::AudioSampleRate));
    for (size_t i = 0; i < sound.samples.size(); ++i) sound.samples[i] = (i / 50) % 2 ? 1.0f : -1.0f;
    return sound;
}

std::vector<float> MixFrames(fw::Mixer& mixer, int32_t frames) {
    std::vector<float> out(size_t(2 * frames));
    mixer.Mix(out.data(), frames);
    return out;
}

float PeakOf(const std::vector<float>& mix) {
    float peak = 0.0f;
    for (float s : mix) peak = std::max(peak, std::abs(s));
    return peak;
}

}  // namespace

TEST(Mixer, FortyLoudSoundsAtOnceStayUnderFullScaleAndStillSound) {
    fw::Mixer mixer;
    const fw::SoundBuffer effect = LoudSound(0.5f);
    const fw::SoundBuffer music = LoudSound(1.0f, fw::SoundBus::Music);
    mixer.Play(music, 1, 1.0f, 1.0f);
    for (uint32_t i = 0; i < 40; ++i) mixer.Play(effect, 2 + i, 1.0f, 1.0f + 0.01f * float(i));
    const std::vector<float> mix = MixFrames(mixer, 800);
    EXPECT_LE(PeakOf(mix), 1.0f);
    EXPECT_GT(PeakOf(mix), 0.5f);
    EXPECT_EQ(mixer.ActiveVoices(), 41);
}

TEST(Mixer, ASoundPlaysAtMostItsVoicesAtOnceAndEndsWithItsSamples) {
    fw::Mixer mixer;
    fw::SoundBuffer effect = LoudSound(0.1f);
    effect.maxVoices = 3;
    for (uint32_t i = 0; i < 10; ++i) mixer.Play(effect, 1 + i, 0.1f, 1.0f);
    MixFrames(mixer, 100);
    EXPECT_EQ(mixer.ActiveVoices(), 3);
    MixFrames(mixer, fw::AudioSampleRate / 10);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    EXPECT_EQ(PeakOf(MixFrames(mixer, 100)), 0.0f);
}

TEST(Mixer, StopFadesAVoiceOutAndMutingAndBusVolumesSilence) {
    fw::Mixer mixer;
    const fw::SoundBuffer music = LoudSound(1.0f, fw::SoundBus::Music);
    mixer.Play(music, 7, 0.5f, 1.0f);
    EXPECT_GT(PeakOf(MixFrames(mixer, 800)), 0.4f);

    mixer.SetBusVolume(fw::SoundBus::Music, 0.0f, 0.0f);
    EXPECT_EQ(PeakOf(MixFrames(mixer, 800)), 0.0f);
    mixer.SetBusVolume(fw::SoundBus::Music, 1.0f, 0.0f);
    mixer.SetMasterVolume(0.0f, 0.01f);
    const std::vector<float> fading = MixFrames(mixer, 800);
    EXPECT_EQ(PeakOf(std::vector<float>(fading.end() - 200, fading.end())), 0.0f);
    mixer.SetMasterVolume(1.0f, 0.0f);
    EXPECT_GT(PeakOf(MixFrames(mixer, 800)), 0.4f);

    mixer.Stop(7);
    MixFrames(mixer, int32_t(fw::Mixer::StopFadeSeconds * fw::AudioSampleRate) + 1);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(Mixer, MovingOnWithoutMixingEndsTheVoicesWhereMixingWould) {
    fw::Mixer mixed;
    fw::Mixer skipped;
    const fw::SoundBuffer effect = LoudSound(0.05f);
    mixed.Play(effect, 1, 1.0f, 2.0f);
    skipped.Play(effect, 1, 1.0f, 2.0f);
    MixFrames(mixed, 1000);
    skipped.Mix(nullptr, 1000);
    EXPECT_EQ(mixed.ActiveVoices(), 1);
    EXPECT_EQ(skipped.ActiveVoices(), 1);
    MixFrames(mixed, 300);
    skipped.Mix(nullptr, 300);
    EXPECT_EQ(mixed.ActiveVoices(), 0);  // 2400 samples at twice the speed: done after 1200 frames
    EXPECT_EQ(skipped.ActiveVoices(), 0);
}
