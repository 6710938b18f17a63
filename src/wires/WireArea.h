#pragma once
// One fence segment. It takes a number of enemy hits and breaks at the last: its barrier opens, its
// wire shows bare and a repair badge pops up above it. The player repairs it by walking in with one
// spool of its wire kind, which starts the repair walk; the walk calls OnFix at its end. A factory
// level moves the segment to the next tier's model, wire kind and hit limit.
//
// The off-screen indicator of a broken segment starts where the segment breaks and ends in OnFix.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "core/SourceData.h"
#include "core/TierSwap.h"
#include "platform/assets/AssetRefs.h"
#include "platform/audio/SoundRef.h"
#include "platform/event/Subscriptions.h"
#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "wires/WireData.h"

namespace fw {
class Collider;
class Image;
class Text;
}  // namespace fw

namespace Main::Scripts::GamePlay::WireSystem {

class WireArea : public fw::Behaviour {
public:
    fw::Ref<fw::Collider> blockCollider;   // the barrier: enabled while whole
    fw::Ref<fw::Image> requireImage;       // the badge's icon of the wire kind
    fw::Ref<fw::GameObject> canvas;        // the repair badge: scale zero while whole
    fw::Ref<fw::Text> requiredText;        // "x{0}" with fixData.amount
    fw::Ref<SourceData> sourceWire;        // the wire kind that repairs the segment
    WireSystem::WireAreaData wireAreaData;
    std::vector<fw::Ref<fw::GameObject>> wireLevels;  // the fence model of levels 1, 2, 3
    std::vector<fw::SpriteRef> sprites;               // the badge icon of levels 1, 2, 3

    fw::SoundRef hitSound{"sounds/fence_hit.json"};
    fw::SoundRef breakSound{"sounds/fence_break.json"};
    fw::SoundRef repairSound{"sounds/repair.json"};  // the repair walk starting

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("blockCollider", &WireArea::blockCollider).Required()
            .Field("requireImage", &WireArea::requireImage)
            .Field("canvas", &WireArea::canvas)
            .Field("requiredText", &WireArea::requiredText)
            .Field("sourceWire", &WireArea::sourceWire).Required()
            .Field("wireAreaData", &WireArea::wireAreaData)
            .Field("wireLevels", &WireArea::wireLevels)
            .Field("sprites", &WireArea::sprites)
            .Field("hitSound", &WireArea::hitSound)
            .Field("breakSound", &WireArea::breakSound)
            .Field("repairSound", &WireArea::repairSound);
    }

    WireSystem::WireAreaData& WireAreaData() { return wireAreaData; }
    SourceData* RequiredSource() const { return sourceWire.Get(); }
    // From the break until a repair starts.
    bool IsInteractable() const { return _isInteractable; }
    int32_t WireHealth() const { return _wireHealth; }
    bool IsShaking() const { return _damageAnimation.IsActive(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // One enemy hit; ignored while broken.
    void OnReceiveDamage();
    // The end of a repair walk.
    void OnFix();
    // A repair has started: no second one may.
    void OnInteraction();
    void SetColliderTrigger(bool state);

private:
    void SetColliderStatus(bool state);
    // Handler of GameSignals::OnUpgradeGame: `index` is the factory level reached.
    void ValidateData(int32_t index);
    void ShowRequiredAmount();
    void ScaleBadge(glm::vec3 to);
    void ShowLevelModel(size_t shown);

    fw::Subscriptions _subscriptions;
    int32_t _wireHealth = 0;
    bool _isInteractable = false;
    glm::vec3 _initialScale{0.0f};
    fw::TweenHandle _damageAnimation;
    TierModels _levelModels;
};

}  // namespace Main::Scripts::GamePlay::WireSystem
