#pragma once
// An ore deposit. Each completed swing of the player's mining animation calls MineOut, which throws out
// one ore piece; after a number of hits drawn once per deposit it shrinks away, rests and grows back.
// A factory level moves it on to the next tier of ore. It also carries the hint of the second
// tutorial step (an animator on the deposit or below it). Its tier looks show how much is left: each
// look's children (its crystals, the last ones smallest) go out one by one as the hits run down.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "core/SourceData.h"
#include "platform/anim/Animator.h"
#include "platform/audio/SoundRef.h"
#include "platform/event/Subscriptions.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"

namespace Main::Scripts::GamePlay::MineSystem {

class MineArea : public fw::Behaviour {
public:
    fw::Ref<SourceData> source;                         // what a hit yields; its prefab is spawned
    fw::Ref<fw::Transform> model;                       // shaken on every hit, shrunk while depleted
    std::vector<fw::Ref<fw::GameObject>> sourceModels;  // the deposit's look for tiers 1, 2, 3

    // Seconds from depletion to the start of the regrowth.
    static constexpr float Cooldown = 5.0f;

    // Whether the player may mine here; only the deposit writes it.
    bool IsAvailable = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // One hit: shake, haptic, one ore piece thrown out next to the deposit.
    void MineOut();
    // Handler of GameSignals::OnUpgradeGame: `index` is the factory level reached.
    void ValidateData(int32_t index);
    // Handler of Carrier::OnWireSurround.
    void ShowTutorial();
    // Handler of Carrier::OnMineCollect.
    void HideTutorial();

    fw::SoundRef hitSound{"sounds/mine_hit.json"};  // each swing that lands
    fw::SoundRef spawnSound{"sounds/ore_out.json"};  // the ore flying out

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("source", &MineArea::source).Required()
            .Field("model", &MineArea::model).Required()
            .Field("sourceModels", &MineArea::sourceModels)
            .Field("hitSound", &MineArea::hitSound)
            .Field("spawnSound", &MineArea::spawnSound);
    }

private:
    fw::Subscriptions _subscriptions;
    void StartCooldown();
    void ValidateTutorial();
    // The hint: the first animator on this object or below it, inactive ones included.
    fw::Animator* TutorialAnimator() const;
    fw::Transform* TierModel(size_t index) const;
    // Shows the first children of every tier look in proportion to the `left` hits of `_mineLimit`,
    // rounded up so that a deposit with hits left never looks empty; one stays to shrink away with the
    // rocks when it runs dry.
    void ShowRemaining(int32_t left);

    int32_t _status = 0;
    int32_t _mineLimit = 5;
    bool _onCooldown = false;
    glm::vec3 _initialScale{1.0f};
};

}  // namespace Main::Scripts::GamePlay::MineSystem
