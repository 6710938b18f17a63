#include "economy/MoneyManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/GameManager.h"
#include "core/StateManager.h"
#include "core/VibrationManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/object/Scene.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"

FW_REGISTER_COMPONENT(MoneyManager)

namespace {

constexpr const char* MoneyKey = "MONEY";

std::string Balance(float value) { return fmt::format("{:.1f}", value); }

}  // namespace

void MoneyManager::Awake() { InitializeMoneySystem(); }

void MoneyManager::OnEnable() {
    _subscriptions.Add(GameManager::OnGameWin, this, &MoneyManager::OnGameWin);
    _subscriptions.Add(GameManager::OnGameLose, this, &MoneyManager::OnGameLose);
}

void MoneyManager::OnDisable() { _subscriptions.Clear(); }

void MoneyManager::OnMoneyAction(glm::vec3 worldPosition, bool shouldUIAnimate, float targetAmount,
                                 bool isDirectAction) {
    const StateManager* state = StateManager::Instance();
    const bool running = state && state->CurrentState() == GameState::OnStart;
    if (!running && !isDirectAction) return;

    if (shouldUIAnimate) SpawnLabel(worldPosition, targetAmount);

    // The balance moves when the label reaches the panel.
    fw::Tweens::After(
        shouldUIAnimate ? 1.0f : 0.0f,
        [this, targetAmount] {
            UpdateMoney(targetAmount, true);
            if (moneyAnimator) moneyAnimator->SetTrigger("play");
            if (targetAmount > 0.0f) fw::Audio::Play(earnSound);
        },
        this, true);

    VibrationManager::SingleImpact(VibrationManager::Strength::Light, false);
}

void MoneyManager::SpawnLabel(glm::vec3 worldPosition, float targetAmount) {
    fw::GameObject* prefab = targetAmount > 0.0f ? earnMoneyPrefab.Get() : loseMoneyPrefab.Get();
    if (!prefab || !canvas) return;
    fw::GameObject& label = fw::Instantiate(*prefab, &canvas->transform());
    auto* rect = label.GetComponent<fw::RectTransform>();
    if (!rect) return;
    // The label's rect is the text's own width, so keeping rects apart keeps the texts apart.
    if (auto* text = label.GetComponentInChildren<fw::Text>()) {
        text->text = Balance(targetAmount) + "$";
        rect->sizeDelta.x = text->preferredWidth() + 2.0f * LabelGap;
    }
    const glm::vec2 size = rect->sizeDelta;
    const size_t slot = TakeSlot(label);
    const std::optional<glm::vec2> corner = PanelPoint(size, slot);

    // The labels' canvas is drawn over the screen, so no camera takes part in the conversion; the
    // money starts where it shows in the view being drawn (the turret's, while it is manned).
    const glm::vec3 screen = fw::RectTransformUtility::WorldToScreenPoint(fw::Camera::drawing(), worldPosition);
    glm::vec2 local{0.0f};
    if (fw::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvas, glm::vec2(screen), nullptr, local)) {
        const fw::Rect area = canvas->rect();
        const float halfWidth = std::min(0.5f * size.x, 0.5f * area.width);
        local.x = std::clamp(local.x, area.x + halfWidth, area.x + area.width - halfWidth);
        if (corner) local.y = std::min(local.y, corner->y);
        rect->anchoredPosition = local - glm::vec2(0.0f, float(slot) * (size.y + LabelGap));
    }
    if (!corner) return;
    const glm::vec2 exit{canvas->rect().x + canvas->rect().width + size.x, corner->y};

    fw::Ref<fw::RectTransform> moving(rect);
    auto get = [moving] { return moving ? moving->anchoredPosition : glm::vec2(0.0f); };
    auto set = [moving](glm::vec2 value) {
        if (moving) moving->anchoredPosition = value;
    };
    fw::GameObject* owner = &label;
    fw::Tweens::Vector2(get, set, *corner, 1.0f, owner).OnComplete([get, set, owner, exit] {
        fw::Tweens::Vector2(get, set, exit, 0.5f, owner).OnComplete([owner] { fw::Destroy(owner); });
    });
}

size_t MoneyManager::TakeSlot(fw::GameObject& label) {
    for (size_t slot = 0; slot < _labelSlots.size(); ++slot)
        if (!_labelSlots[slot]) {
            _labelSlots[slot] = &label;
            return slot;
        }
    _labelSlots.emplace_back(&label);
    return _labelSlots.size() - 1;
}

bool MoneyManager::HudEdges(float& lowest, float& moneyLeft) const {
    const auto* money = moneyPanel ? moneyPanel->GetComponent<fw::RectTransform>() : nullptr;
    if (!money || !canvas) return false;
    // Both rects are on overlay canvases: their world space is the screen.
    auto toLocal = [this](const glm::vec3& world) {
        glm::vec2 local{0.0f};
        fw::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvas, glm::vec2(world), nullptr, local);
        return local;
    };
    const glm::vec2 moneyMin = toLocal(money->GetWorldCorners()[0]);
    moneyLeft = moneyMin.x;
    lowest = moneyMin.y;
    for (const fw::Ref<fw::RectTransform>& panel : hudPanels)
        if (panel && panel->gameObject().activeInHierarchy())
            lowest = std::min(lowest, toLocal(panel->GetWorldCorners()[0]).y);
    return true;
}

std::optional<glm::vec2> MoneyManager::PanelPoint(glm::vec2 size, size_t slot) const {
    float lowest = 0.0f, moneyLeft = 0.0f;
    if (!HudEdges(lowest, moneyLeft)) return std::nullopt;
    const fw::Rect area = canvas->rect();
    const float x = std::min(moneyLeft + 0.5f * size.x, area.x + area.width - 0.5f * size.x);
    const float y = lowest - LabelGap - 0.5f * size.y - float(slot) * (size.y + LabelGap);
    return glm::vec2(x, y);
}

// An exact match is enough. Payments whose labels are still flying are not yet deducted from this
// balance.
bool MoneyManager::HasEnoughBudget(float requiredMoney) const { return requiredMoney <= _currentMoney; }

void MoneyManager::UpdateMoney(float value, bool shouldAnimate) {
    // The direct path has no floor at zero, unlike the animated one below.
    if (!shouldAnimate) {
        SetMoneyAmount(_currentMoney + value);
        if (moneyText) moneyText->text = Balance(_currentMoney);
        return;
    }
    // Two rolls would write the same text in turn. The new one starts from the stored balance, not
    // from the number on screen: if +20 on 100 is followed at once by +10, the second roll runs
    // from 120 to 130.
    _moneyAnimation.Kill();
    const float start = _currentMoney;
    // Paying 5 from a balance of 3 leaves 0, not -2.
    const float end = std::max(_currentMoney + value, 0.0f);
    // Stored before the roll begins, so a scene reload halfway through it loses nothing.
    SetMoneyAmount(end);
    _moneyAnimation = fw::Tweens::Value(
        start, end, 1.0f,
        [this](float shown) {
            if (moneyText) moneyText->text = Balance(shown);
        },
        this);
}

void MoneyManager::SetMoneyAmount(float value) {
    _currentMoney = value;
    fw::PlayerPrefs::SetFloat(MoneyKey, value);
}

int32_t MoneyManager::TruncateBalance(float stored) {
    // NaN fails every comparison, so it would slip past the range checks below and reach the cast.
    if (!std::isfinite(stored)) return 0;
    // Both limits are exact floats: -2^31 and 2^31; anything from 2^31 up is beyond the range.
    constexpr float Lowest = static_cast<float>(std::numeric_limits<int32_t>::min());
    constexpr float Beyond = -Lowest;
    if (stored >= Beyond) return std::numeric_limits<int32_t>::max();
    if (stored <= Lowest) return std::numeric_limits<int32_t>::min();
    // Converting a float outside the integer's range is undefined in C++, hence the checks first.
    // Here 12.9 gives 12 and -3.7 gives -3.
    return static_cast<int32_t>(stored);
}

// A damaged stored balance is mended into 0 ... MaxBalance with a warning; UpdateMoney then writes it back.
void MoneyManager::InitializeMoneySystem() {
    const float stored = fw::PlayerPrefs::GetFloat(MoneyKey, 0.0f);
    const int32_t balance = std::clamp(TruncateBalance(stored), 0, MaxBalance);
    if (float(balance) != std::trunc(stored))
        fw::Log::Warning("MoneyManager: the stored balance {} is outside 0 ... {}; the game goes on with {}", stored,
                         MaxBalance, balance);
    UpdateMoney(static_cast<float>(balance), false);
}

fw::GameObject* MoneyManager::DeterminePrefab(bool status) const {
    return status ? earnMoneyPrefab.Get() : loseMoneyPrefab.Get();
}

void MoneyManager::OnGameWin() {
    if (moneyPanel) moneyPanel->SetActive(false);
}

void MoneyManager::OnGameLose() {
    if (moneyPanel) moneyPanel->SetActive(false);
}
