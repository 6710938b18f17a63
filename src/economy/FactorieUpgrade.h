#pragma once
// A factory's upgrade pad: walked onto with enough money, it takes the factory's price in four
// instalments and raises the factory one level, which moves the whole game to the next tier.

#include <cstdint>

#include "platform/audio/SoundRef.h"
#include "platform/event/Subscriptions.h"
#include "resources/FactorieUpgradeLabels.h"
#include "platform/object/TypeRegistry.h"
#include "platform/routine/Routine.h"

class Factorie;
class FactorieData;

namespace fw {
class Image;
class ParticleSystem;
class Text;
}  // namespace fw

class FactorieUpgrade : public FactorieUpgradeLabels {
public:
    // Its Data is the pad's record. Set where the pad is placed (the factory template places its own), so
    // it is not required in the pad's template.
    fw::Ref<Factorie> factorie;
    fw::Ref<fw::ParticleSystem> vfx;     // a burst per instalment; sinks away at the last level
    fw::Ref<fw::Image> paymentRing;      // fills over the payment's second
    fw::Ref<fw::Text> contentText;       // "UPGRADE" or "MAX"
    fw::Ref<fw::Text> levelText;
    fw::Ref<fw::Text> moneyText;         // the price or "MAX"

    fw::SoundRef instalmentSound{"sounds/pad_instalment.json"};
    fw::SoundRef purchaseSound{"sounds/pad_purchase.json"};

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("factorie", &FactorieUpgrade::factorie)
            .Field("vfx", &FactorieUpgrade::vfx)
            .Field("paymentRing", &FactorieUpgrade::paymentRing)
            .Field("contentText", &FactorieUpgrade::contentText)
            .Field("levelText", &FactorieUpgrade::levelText)
            .Field("moneyText", &FactorieUpgrade::moneyText)
            .Field("instalmentSound", &FactorieUpgrade::instalmentSound)
            .Field("purchaseSound", &FactorieUpgrade::purchaseSound);
    }

    bool IsPaying() const { return !_canUpgrade; }

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(fw::Collider& other) override;

    void ValidateContent() override;

private:
    fw::Routine StartAction();
    // What the record's level costs at the level being played.
    static int32_t Price(const FactorieData& record);

    bool _canUpgrade = true;
};
