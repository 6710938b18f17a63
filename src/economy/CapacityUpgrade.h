#pragma once
// The carrying-capacity pad: walked onto with enough money, it takes the price in four instalments,
// moves its own record to the next capacity level and tells the player, which switches its carry limit.

#include "core/CapacityData.h"
#include "platform/audio/SoundRef.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/routine/Routine.h"

namespace fw {
class Image;
class ParticleSystem;
class Text;
}  // namespace fw

namespace Main::Scripts::GamePlay::CapacityUpgrade {

class CapacityUpgrade : public fw::Behaviour {
public:
    fw::Ref<CapacityData> data;          // the current level's record; starts at the designer's level 1
    fw::Ref<fw::Text> contentText;       // "CAPACITY" or "MAX"
    fw::Ref<fw::Text> levelText;
    fw::Ref<fw::Text> moneyText;         // the price or "MAX"
    fw::Ref<fw::Transform> model;        // shaken on an upgrade
    fw::Ref<fw::ParticleSystem> vfx;     // a burst per instalment; sinks away at the last level
    fw::Ref<fw::Image> paymentRing;      // fills over the payment's second

    fw::SoundRef instalmentSound{"sounds/pad_instalment.json"};
    fw::SoundRef purchaseSound{"sounds/pad_purchase.json"};

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("data", &CapacityUpgrade::data).Required()
            .Field("contentText", &CapacityUpgrade::contentText)
            .Field("levelText", &CapacityUpgrade::levelText)
            .Field("moneyText", &CapacityUpgrade::moneyText)
            .Field("model", &CapacityUpgrade::model)
            .Field("vfx", &CapacityUpgrade::vfx)
            .Field("instalmentSound", &CapacityUpgrade::instalmentSound)
            .Field("purchaseSound", &CapacityUpgrade::purchaseSound)
            .Field("paymentRing", &CapacityUpgrade::paymentRing);
    }

    bool IsPaying() const { return !_canUpgrade; }

    void Start() override;
    void OnTriggerEnter(fw::Collider& other) override;

    void ValidateContent();

private:
    fw::Routine StartAction();
    // What the next capacity level costs at the level being played.
    int32_t Price() const;
    void Upgrade();

    bool _canUpgrade = true;
};

}  // namespace Main::Scripts::GamePlay::CapacityUpgrade
