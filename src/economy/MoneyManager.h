#pragma once
// The game's one wallet. Every change of the balance during play goes through OnMoneyAction: a label
// flies from where the money was earned or paid to the HUD panel, and the balance changes when it
// arrives, one second later, rolling the counter. The balance is stored under "MONEY" after every
// change and read back whenever the game scene loads.
//
// A label's flight keeps clear of the HUD: it starts where the money moved but no higher than the
// HUD's lowest panel, flies to the panel's corner (below the lowest of `hudPanels`, its left edge under
// the money panel's) and then out of the screen to the right at that height, so no part of the way
// crosses a panel. Labels in flight at once each keep a slot, one label's height apart at both ends
// of the flight, so a burst of them never runs together.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/SoundRef.h"
#include "platform/event/Subscriptions.h"
#include "platform/object/Singleton.h"
#include "platform/object/TypeRegistry.h"
#include "platform/tween/Tween.h"

namespace fw {
class Animator;
class GameObject;
class RectTransform;
class Text;
}  // namespace fw

class MoneyManager : public fw::Singleton<MoneyManager> {
public:
    fw::Ref<fw::GameObject> loseMoneyPrefab;  // the flying label of a payment
    fw::Ref<fw::GameObject> earnMoneyPrefab;  // the flying label of a gain
    fw::Ref<fw::RectTransform> canvas;        // parent of the flying labels (a full-screen canvas)
    fw::Ref<fw::GameObject> moneyPanel;
    std::vector<fw::Ref<fw::RectTransform>> hudPanels;  // what the labels keep clear of (the money panel too)
    fw::Ref<fw::Text> moneyText;
    fw::Ref<fw::Animator> moneyAnimator;      // the panel's pulse, on the trigger "play"
    int32_t earnAmountFromEnemy = 5;
    int32_t turretUnlockAmount = 250;

    // Canvas units between a label and a panel, and between two labels.
    static constexpr float LabelGap = 16.0f;

    fw::SoundRef earnSound{"sounds/money.json"};  // money landing on the panel

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("loseMoneyPrefab", &MoneyManager::loseMoneyPrefab).Required()
            .Field("earnMoneyPrefab", &MoneyManager::earnMoneyPrefab).Required()
            .Field("canvas", &MoneyManager::canvas).Required()
            .Field("moneyPanel", &MoneyManager::moneyPanel).Required()
            .Field("hudPanels", &MoneyManager::hudPanels)
            .Field("moneyText", &MoneyManager::moneyText).Required()
            .Field("moneyAnimator", &MoneyManager::moneyAnimator)
            .Field("earnAmountFromEnemy", &MoneyManager::earnAmountFromEnemy)
            .Field("turretUnlockAmount", &MoneyManager::turretUnlockAmount)
            .Field("earnSound", &MoneyManager::earnSound);
    }

    int32_t EarnAmountFromEnemy() const { return earnAmountFromEnemy; }
    int32_t TurretUnlockAmount() const { return turretUnlockAmount; }
    float CurrentMoney() const { return _currentMoney; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Gains are positive, payments negative. Ignored unless the game is running or the action is direct.
    void OnMoneyAction(glm::vec3 worldPosition, bool shouldUIAnimate, float targetAmount, bool isDirectAction);
    bool HasEnoughBudget(float requiredMoney) const;
    void UpdateMoney(float value, bool shouldAnimate);
    fw::GameObject* DeterminePrefab(bool status) const;

    void OnGameWin();
    void OnGameLose();

    // Where a label of `size` heads in `slot` (the panel's corner), in the labels' canvas; nothing
    // without a money panel.
    std::optional<glm::vec2> PanelPoint(glm::vec2 size, size_t slot) const;

    // A stored balance as a whole number: truncated toward zero, a value beyond the 32-bit range held at
    // its nearest end; an infinity or a value that is not a number is no balance at all and reads as 0.
    // So a damaged store gives a defined balance.
    static int32_t TruncateBalance(float stored);
    // The largest balance a float still counts in whole coins (2^24); a stored balance beyond it, or below
    // 0 (payments never take the balance below 0), can only come from a damaged or edited store.
    static constexpr int32_t MaxBalance = 1 << 24;

private:
    void SetMoneyAmount(float value);
    void InitializeMoneySystem();
    void SpawnLabel(glm::vec3 worldPosition, float targetAmount);
    // The first slot no label in flight holds, taken for `label`.
    size_t TakeSlot(fw::GameObject& label);
    // The lowest bottom edge of the shown HUD panels and the money panel's left edge, in the labels'
    // canvas.
    bool HudEdges(float& lowest, float& moneyLeft) const;

    fw::Subscriptions _subscriptions;
    fw::TweenHandle _moneyAnimation;
    std::vector<fw::Ref<fw::GameObject>> _labelSlots;
    float _currentMoney = 0.0f;
};
