// The game heard: the shipped game scene played headless with its mix taken frame by frame. Each
// action of the script starts its sound in the frame of the action, and that frame's mix is not
// silent; forty enemies bursting at once stay under full scale; the sound switch silences everything
// and the choice holds across a reload. The music is turned down to nothing for the checks, so that
// what is heard in a frame is the effects alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GameSignals.h"
#include "core/SoundSwitch.h"
#include "economy/CapacityUpgrade.h"
#include "enemies/EnemyController.h"
#include "enemies/WaveManager.h"
#include "platform/audio/Audio.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/CharacterController.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "resources/MineArea.h"
#include "resources/Source.h"
#include "support/GameSceneFixture.h"

namespace {

using Main::Scripts::GamePlay::CapacityUpgrade::CapacityUpgrade;
using Main::Scripts::GamePlay::Enemy::EnemyController;
using Main::Scripts::GamePlay::MineSystem::MineArea;
using Main::Scripts::GamePlay::SourceSystem::Source;

// Runs what the test hands it inside a frame's Update, as the game's own actions run.
class SoundScript : public fw::Behaviour {
public:
    std::function<void()> next;
    void Update() override {
        if (!next) return;
        auto action = std::move(next);
        next = nullptr;
        action();
    }
};

// Notes the frame the capacity is bought in.
class PurchaseWatch : public fw::Behaviour {
public:
    int64_t frame = -1;
    void OnEnable() override { _subscriptions.Add(GameSignals::OnUpgradeCapacity, this, &PurchaseWatch::OnUpgrade); }
    void OnDisable() override { _subscriptions.Clear(); }
    void OnUpgrade(int32_t) { frame = fw::Time::frameCount(); }

private:
    fw::Subscriptions _subscriptions;
};

struct HapticCount : fw::HapticsBackend {
    int32_t* count;
    explicit HapticCount(int32_t* out) : count(out) {}
    void Impact(fw::HapticStrength) override { ++*count; }
};

class GameSound : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        fw::Haptics::SetBackend(std::make_unique<HapticCount>(&haptics));
        fw::Audio::SetListener([this](const std::string& path) { started[fw::Time::frameCount()].push_back(path); });
        fw::Audio::SetSink([this](const float* stereo, int32_t frames) {
            float& peak = framePeaks[fw::Time::frameCount()];
            for (int32_t i = 0; i < 2 * frames; ++i) peak = std::max(peak, std::abs(stereo[i]));
        });
    }
    void TearDown() override {
        fw::Audio::SetListener({});
        fw::Audio::SetSink({});
        fw::Haptics::SetBackend(nullptr);
        GameSceneFixture::TearDown();
    }

    void LoadQuietGame() {
        LoadGame();
        script = &scene().CreateObject("sound script").AddComponent<SoundScript>();
        fw::Audio::SetBusVolume(fw::SoundBus::Music, 0.0f);
    }

    // Runs `action` inside the next frame; returns that frame's number.
    int64_t Act(std::function<void()> action) {
        script->next = std::move(action);
        Frames(1);
        return fw::Time::frameCount();
    }

    bool Started(int64_t frame, const std::string& path) const {
        auto it = started.find(frame);
        return it != started.end() && std::count(it->second.begin(), it->second.end(), path) > 0;
    }
    float PeakAt(int64_t frame) const {
        auto it = framePeaks.find(frame);
        return it == framePeaks.end() ? 0.0f : it->second;
    }
    float RunPeak() const {
        float peak = 0.0f;
        for (const auto& [frame, p] : framePeaks) peak = std::max(peak, p);
        return peak;
    }
    // The frame of `action` started every one of `paths`, and is heard.
    void ExpectHeard(int64_t frame, std::initializer_list<const char*> paths, const char* action) {
        for (const char* path : paths) EXPECT_TRUE(Started(frame, path)) << action << ": " << path << " did not start in its frame";
        EXPECT_GT(PeakAt(frame), 0.01f) << action << ": silent in its frame";
    }

    MineArea* Mine() {
        for (MineArea* mine : scene().FindObjectsOfType<MineArea>())
            if (mine->IsAvailable) return mine;
        return nullptr;
    }

    int64_t MineOnce() {
        MineArea* mine = Mine();
        EXPECT_NE(mine, nullptr);
        return Act([mine] { mine->MineOut(); });
    }

    SoundScript* script = nullptr;
    int32_t haptics = 0;
    std::map<int64_t, std::vector<std::string>> started;
    std::map<int64_t, float> framePeaks;
};

}  // namespace

FW_REGISTER_COMPONENT(SoundScript)
FW_REGISTER_COMPONENT(PurchaseWatch)

TEST_F(GameSound, EachActionIsHeardInItsFrameAndFortyBurstsAtOnceDoNotClip) {
    LoadQuietGame();
    StartGame();
    Frames(30);

    const int64_t mined = MineOnce();
    ExpectHeard(mined, {"sounds/mine_hit.json", "sounds/ore_out.json"}, "mining");

    Source* ore = nullptr;
    for (int32_t frame = 0; frame < 180 && !ore; ++frame) {
        Frames(1);
        for (Source* source : scene().FindObjectsOfType<Source>())
            if (source->IsInteractable && !source->HasLooted()) ore = source;
    }
    ASSERT_NE(ore, nullptr) << "the mined ore never became takeable";
    ExpectHeard(Act([this, ore] { player->OnReceiveStackElement(*ore); }), {"sounds/ore_stack.json"}, "carrying");

    // The capacity pad, paid in four instalments and bought with the last.
    auto* pad = scene().FindObjectOfType<CapacityUpgrade>();
    ASSERT_NE(pad, nullptr);
    wallet->UpdateMoney(10'000.0f, false);
    auto& watch = scene().CreateObject("purchase watch").AddComponent<PurchaseWatch>();
    auto* capsule = player->GetComponent<fw::CharacterController>();
    ASSERT_NE(capsule, nullptr);
    ExpectHeard(Act([pad, capsule] { pad->OnTriggerEnter(*capsule); }), {"sounds/pad_instalment.json"}, "an instalment");
    Frames(90);
    ASSERT_GT(watch.frame, 0) << "the pad was not bought";
    ExpectHeard(watch.frame, {"sounds/pad_purchase.json"}, "the purchase");

    WireArea* segment = Segments().front();
    ExpectHeard(Act([segment] {
                    while (!segment->wireAreaData.isBroken) segment->OnReceiveDamage();
                }),
                {"sounds/fence_hit.json", "sounds/fence_break.json"}, "a fence breaking");

    // Forty enemies burst in one frame: the loudest moment the game has.
    WaveManager* waves = WaveManager::Instance();
    ASSERT_NE(waves, nullptr);
    std::vector<fw::Ref<EnemyController>> enemies;
    for (int32_t i = 0; i < 40; ++i) {
        fw::GameObject& enemy = fw::Instantiate(*waves->enemyPrefab, waves->GetSpawnPoint(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        enemies.emplace_back(enemy.GetComponent<EnemyController>());
    }
    Frames(2);
    const int64_t burst = Act([&enemies] {
        for (const fw::Ref<EnemyController>& enemy : enemies)
            if (enemy) enemy->OnDeathAction(Effector::Player);
    });
    ExpectHeard(burst, {"sounds/enemy_burst.json"}, "forty bursts");
    EXPECT_EQ(std::count(started[burst].begin(), started[burst].end(), std::string("sounds/enemy_burst.json")), 40);
    Frames(120);  // their money lands, forty times in a climbing succession
    EXPECT_LE(RunPeak(), 1.0f);
    EXPECT_GT(PeakAt(burst), 0.5f);
}

TEST_F(GameSound, TheSwitchSilencesEverySoundButNotTheHapticsAndIsKeptAcrossAReload) {
    LoadQuietGame();
    auto* soundSwitch = scene().FindObjectOfType<SoundSwitch>();
    ASSERT_NE(soundSwitch, nullptr);
    ASSERT_TRUE(soundSwitch->label);
    EXPECT_EQ(soundSwitch->label->text, "SOUND ON");
    EXPECT_GT(PeakAt(MineOnce()), 0.01f);

    Act([soundSwitch] { soundSwitch->Toggle(); });
    EXPECT_EQ(soundSwitch->label->text, "SOUND OFF");
    EXPECT_EQ(fw::PlayerPrefs::GetInt(SoundSwitch::SoundKey, -1), 0);
    Frames(10);  // the last sounds fade out
    const int32_t hapticsBefore = haptics;
    int64_t mined = MineOnce();
    EXPECT_TRUE(Started(mined, "sounds/mine_hit.json"));
    EXPECT_EQ(PeakAt(mined), 0.0f);
    EXPECT_GT(haptics, hapticsBefore) << "the sound switch must leave the haptics alone";

    ASSERT_TRUE(fw::SceneManager::LoadSceneNow("game"));
    Frames(1);
    script = &scene().CreateObject("sound script").AddComponent<SoundScript>();
    soundSwitch = scene().FindObjectOfType<SoundSwitch>();
    ASSERT_NE(soundSwitch, nullptr);
    EXPECT_EQ(soundSwitch->label->text, "SOUND OFF");
    EXPECT_TRUE(fw::Audio::Muted());
    Frames(10);
    mined = MineOnce();
    EXPECT_EQ(PeakAt(mined), 0.0f);
    for (int64_t frame = mined; frame < mined + 30; ++frame) EXPECT_EQ(PeakAt(frame), 0.0f);

    Act([soundSwitch] { soundSwitch->Toggle(); });
    EXPECT_EQ(soundSwitch->label->text, "SOUND ON");
    EXPECT_FALSE(fw::Audio::Muted());
}
