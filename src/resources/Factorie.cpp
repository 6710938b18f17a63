#include "resources/Factorie.h"

#include "core/DataContainer.h"
#include "core/GameSignals.h"
#include "core/TierSwap.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Scene.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "resources/Carrier.h"

using Main::Scripts::GamePlay::SourceSystem::Carrier;

FW_REGISTER_COMPONENT(Factorie)

namespace {
// Stored by the tutorial once its third step (bringing ore to a factory) has been shown.
constexpr const char* TutorialKey3 = "tutorialKey_3";
}  // namespace

void Factorie::Awake() {
    // The level-1 machine, whatever record the designer started the factory on.
    if (!models.empty()) ActiveModel = models[0];
    else fw::Log::Error("Factorie on '{}': 'models' is empty, so the machine cannot run", gameObject().name);
    ValidateTutorial();
}

void Factorie::OnEnable() {
    _subscriptions.Add(Carrier::OnMineCollect, this, &Factorie::ShowTutorial);
    _subscriptions.Add(Carrier::OnBringSourceToFactorie, this, &Factorie::HideTutorial);
}

void Factorie::OnDisable() { _subscriptions.Clear(); }

void Factorie::OnReceiveSource(fw::GameObject& source) {
    storage->StoreSource(source);
    Carrier::OnBringSourceToFactorie.Invoke();
}

void Factorie::OnRemoveSource(fw::GameObject& source) {
    storage->RemoveSource(source);
}

void Factorie::UpdateData(FactorieData* newData) {
    data = newData;
}

void Factorie::Upgrade() {
    DataContainer* container = DataContainer::Instance();
    const int32_t level = data->level;
    if (DataContainer::IsUpgradeTier(level + 1) && container) {
        const size_t from = static_cast<size_t>(level - 1);
        data = container->FactorieDataForLevel(level + 1);
        SwapTierModels(ModelTransform(from), ModelTransform(from + 1));
        if (from + 1 < models.size()) ActiveModel = models[from + 1];
    }
    // Labels first, so that everything listening to the new tier already reads the new record.
    storage->ValidateContent();
    output->ValidateContent();
    if (upgrade) upgrade->ValidateContent();
    GameSignals::OnUpgradeGame.Invoke(data->level);
}

fw::Transform* Factorie::ModelTransform(size_t index) const {
    FactorieModel* model = index < models.size() ? models[index].Get() : nullptr;
    return model ? &model->transform() : nullptr;
}

void Factorie::ValidateTutorial() {
    if (!fw::PlayerPrefs::HasKey(TutorialKey3)) return;
    if (auto* hint = GetComponent<fw::Animator>()) fw::Destroy(hint);
}

void Factorie::ShowTutorial() {
    if (fw::PlayerPrefs::HasKey(TutorialKey3)) return;
    if (auto* hint = GetComponent<fw::Animator>()) hint->SetEnabled(true);
}

void Factorie::HideTutorial() {
    auto* hint = GetComponent<fw::Animator>();
    if (!hint) return;
    fw::Destroy(hint);
    // The hint pulses the whole factory; settle it back to its own size.
    fw::Tweens::Scale(transform(), 1.0f, 0.5f);
}
