#include "player/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/DataContainer.h"
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "enemies/EnemyController.h"
#include "enemies/WaveManager.h"
#include "input/InputBase.h"
#include "movement/MoveBase.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/object/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerAnimationController.h"
#include "player/PlayerWireMovement.h"
#include "resources/FactorieStorage.h"
#include "resources/MineArea.h"
#include "wires/WireArea.h"

namespace Main::Scripts::GamePlay::Player {

FW_REGISTER_COMPONENT(PlayerController)

using Main::Scripts::GamePlay::Enemy::EnemyController;
using Main::Scripts::GamePlay::FactorieSystem::FactorieStorage;

namespace {

// Health regained per second while alive.
constexpr float RegenerationPerSecond = 0.25f;

// The eased value of `value` between start and end by `ease`; the start value when the ease is unknown,
// so a bad designer value only flattens the lean.
float Eased(EasingFunction::Ease ease, float start, float end, float value) {
    EasingFunction::Function function = EasingFunction::GetEasingFunction(ease);
    return function ? function(start, end, value) : start;
}

}  // namespace

// ---- lifecycle

void PlayerController::Awake() {
    _movementBase = GetComponent<MoveBase>();
    _animationController = GetComponentInChildren<PlayerAnimationController>();
    _wireMovement = GetComponent<PlayerWireMovement>();
}

void PlayerController::OnEnable() {
    _subscriptions.Add(GameManager::OnGameStart, this, &PlayerController::OnStart);
    _subscriptions.Add(GameManager::OnGameWin, this, &PlayerController::OnWin);
    _subscriptions.Add(GameManager::OnGameLose, this, &PlayerController::OnLose);
    _subscriptions.Add(InputBase::OnInputPressed, this, &PlayerController::OnPressed);
    _subscriptions.Add(InputBase::OnInputReleased, this, &PlayerController::OnReleased);
    _subscriptions.Add(InputBase::OnInputDrag, this, &PlayerController::OnDrag);
    if (_animationController)
        _subscriptions.Add(_animationController->OnMineAnimationCompleteEvent, this,
                           &PlayerController::OnMineAnimation);
    _subscriptions.Add(GameSignals::OnUpgradeCapacity, this, &PlayerController::UpgradeCapacity);
    _subscriptions.Add(GameSignals::OnUpgradeGame, this, &PlayerController::UpdateWire);
}

void PlayerController::OnDisable() { _subscriptions.Clear(); }

void PlayerController::Update() {
    if (_movementBase && _movementBase->enabled() && _animationController) {
        _animationController->UpdateWalkAnimationStatus(_movementBase->CanMove());
        _animationController->UpdateAnimationRate(std::clamp(glm::length(_movementBase->Direction()), 0.5f, 1.0f));
    }

    AnimateSources();

    if (!_hasDead) {
        health = std::clamp(health + fw::Time::deltaTime() * RegenerationPerSecond, 0.0f, 100.0f);
        UpdateProgress();
    }
}

void PlayerController::OnTriggerEnter(fw::Collider& other) {
    if (Source* source = other.GetComponent<Source>()) {
        // Only loose items: a spool lying in an output slot is the storage's to hand out.
        if (source->IsLoose() && HasCapacity()) OnReceiveStackElement(*source);
        return;
    }
    // Entering a deposit that is resting must not start a swing that the next step would cancel.
    if (MineArea* mine = other.GetComponent<MineArea>()) {
        UpdateMineStatus(mine->IsAvailable, mine->IsAvailable ? mine : nullptr);
        return;
    }
    if (auto* fence = other.GetComponent<WireArea>(); fence && fence->WireAreaData().isBroken) OnWireAround(*fence);
}

void PlayerController::OnTriggerStay(fw::Collider& other) {
    if (MineArea* mine = other.GetComponent<MineArea>()) {
        UpdateMineStatus(mine->IsAvailable, mine->IsAvailable ? mine : nullptr);
        return;
    }
    // A factory's output is taken whatever the carry limit: one item per physics step while standing there.
    if (auto* storage = other.GetComponent<FactorieStorage>()) {
        if (Source* source = storage->GetSource()) OnReceiveStackElement(*source);
    }
}

void PlayerController::OnTriggerExit(fw::Collider& other) {
    if (other.GetComponent<MineArea>()) UpdateMineStatus(false, nullptr);
}

// ---- stack

bool PlayerController::HasCapacity() const {
    return capacityData && capacityData->capacity >= static_cast<int32_t>(stacks.size());
}

void PlayerController::OnReceiveStackElement(Source& source) {
    // Once each: a looted item keeps its colliders until the end of the frame, and another of the
    // player's colliders can report it again in the same step.
    if (!source.IsInteractable || source.HasLooted()) return;
    source.Loot();
    stacks.emplace_back(source);

    fw::Transform& item = source.transform();
    item.SetParent(stackSocket.Get(), true);
    if (const SourceData* data = source.Data()) {
        const int32_t landing = static_cast<int32_t>(stacks.size()) - 1;
        fw::Tweens::Scale(item, data->stackScale, 0.5f);
        fw::Tweens::LocalMove(item, GetElementEasedPosition(landing), 0.5f);
        fw::Tweens::LocalRotate(item, data->stackRotation, 0.5f);
    }
    fw::Audio::Play(stackSound);

    OnMineCollect.Invoke();
}

PlayerController::Source* PlayerController::GetSource(SourceTypes type) const {
    for (const fw::Ref<Source>& entry : stacks) {
        Source* source = entry.Get();
        if (source && source->Data() && source->Data()->type == type) return source;
    }
    return nullptr;
}

fw::Transform* PlayerController::GetFirstSource() {
    if (stacks.empty()) return nullptr;
    Source* bottom = stacks.front().Get();
    stacks.erase(stacks.begin());
    return bottom ? &bottom->transform() : nullptr;
}

fw::GameObject* PlayerController::GetStackElement(SourceTypes type) {
    for (size_t i = stacks.size(); i-- > 0;) {
        Source* source = stacks[i].Get();
        if (!source || !source->Data() || source->Data()->type != type) continue;
        source->transform().SetParent(nullptr, true);
        stacks.erase(stacks.begin() + static_cast<std::ptrdiff_t>(i));
        return &source->gameObject();
    }
    return nullptr;
}

void PlayerController::UpgradeCapacity(int32_t level) {
    DataContainer* container = DataContainer::Instance();
    if (!container) return;
    if (DataContainer::IsUpgradeTier(level)) capacityData = container->CapacityForLevel(level);
}

void PlayerController::RestartStackAnimation(float intensity) {
    _stackAnimation.Kill();
    if (_stackRoutine) StopRoutine(_stackRoutine);
    _stackRoutine = StartRoutine(StackAnimation(intensity));
}

fw::Routine PlayerController::StackAnimation(float intensity) {
    auto get = [this] { return _additiveValue; };
    auto set = [this](float value) { _additiveValue = value; };

    _stackAnimation = fw::Tweens::Float(get, set, 0.5f * std::clamp(intensity, 0.0f, 1.0f), 1.5f, this)
                          .SetEase(fw::Ease::EaseOutExpo);
    co_await fw::Wait(1.5f);
    _stackAnimation = fw::Tweens::Float(get, set, fw::Random::Range(-0.4f, -0.2f), 1.5f, this);
    co_await fw::Wait(1.5f);
    _stackAnimation = fw::Tweens::Float(get, set, 0.0f, 1.0f, this);
}

void PlayerController::AnimateSources() {
    // Items destroyed by someone else while carried leave no hole in the column.
    std::erase_if(stacks, [](const fw::Ref<Source>& entry) { return !entry; });
    const int32_t n = static_cast<int32_t>(stacks.size());
    if (n == 0) return;

    const float s = _additiveValue - glm::length(_direction);
    const float amplitude =
        0.01f + (stackAnimationOffset - 0.01f) * std::clamp(static_cast<float>(n) / MaxCapacity, 0.0f, 1.0f);
    const float sway = s * amplitude;
    const float deltaTime = fw::Time::deltaTime();

    for (int32_t i = 0; i < n; ++i) {
        fw::Transform& item = stacks[static_cast<size_t>(i)]->transform();
        // A lone item divides 0 by 0: the result is not a number and the item keeps its landing place.
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        const glm::vec3 target{0.0f, static_cast<float>(i + 1) * 0.4f, sway * Eased(easeType, 0.01f, 1.0f, t)};
        // The bottom item follows at a tenth of the rate of the top one, so the column bends.
        const float k = std::clamp(deltaTime * animationSpeed * (0.1f + 0.9f * std::clamp(t, 0.0f, 1.0f)), 0.0f, 1.0f);
        const glm::vec3 next = item.localPosition + (target - item.localPosition) * k;
        if (std::isnan(next.x) || std::isnan(next.y) || std::isnan(next.z)) continue;
        item.localPosition = next;
    }
}

glm::vec3 PlayerController::GetElementEasedPosition(int32_t index) const {
    const int32_t n = static_cast<int32_t>(stacks.size());
    if (n < AnimationThreshold) return {0.0f, static_cast<float>(index) * 0.425f, 0.0f};

    const float s = _additiveValue - glm::length(_direction);
    const float amplitude =
        0.5f + (stackAnimationOffset - 0.5f) * std::clamp(static_cast<float>(n) / MaxCapacity, 0.0f, 1.0f);
    const float t = static_cast<float>(index) / static_cast<float>(n - 1);
    return {0.0f, static_cast<float>(index) * 0.4f, s * amplitude * Eased(easeType, 0.01f, 1.0f, t)};
}

// ---- health

void PlayerController::ApplyDamage(float damage, fw::Transform* /*instigator*/) {
    if (_hasDead || _isUsingTurret) return;
    health -= damage;
    fw::Audio::Play(hurtSound);
    // Exactly 0 is still alive; only a hit past it ends the level.
    if (health < 0.0f) {
        health = 0.0f;
        _hasDead = true;
        GameManager::OnGameLose.Invoke();
    }
    UpdateProgress();
}

void PlayerController::IncreaseHealth(float value) {
    if (_hasDead) return;
    health = std::clamp(health + value, 0.0f, 100.0f);
    UpdateProgress();
}

void PlayerController::UpdateProgress() {
    const float fill = health / 100.0f;
    if (progress) progress->fillAmount = fill;
    // Truncated, not rounded: 99.9 reads 99 until it is really full.
    if (healthText) healthText->text = "%" + std::to_string(static_cast<int32_t>(fill * 100.0f));
}

// ---- attack and mining

bool PlayerController::CanAttack() const {
    return _movementBase && _movementBase->enabled() && !_onAttackAction && !_isUsingTurret && !_hasDead;
}

void PlayerController::AttackRequest() {
    if (!CanAttack()) return;
    _onAttackAction = true;
    fw::Audio::Play(swingSound);
    if (_animationController) {
        _animationController->PlayAttackAnimation(true);
        _subscriptions.Add(_animationController->OnAttackAnimationEvent, this, &PlayerController::OnAttack);
    }
}

void PlayerController::OnAttack() {
    // Enemies are trigger volumes, so the sweep asks for triggers; each collider is met once.
    const glm::vec3 forward = transform().forward();
    for (const fw::RaycastHit& hit : fw::Physics::SphereCastAll(transform().position() + forward * AttackReach,
                                                                AttackRadius, forward, AttackDistance,
                                                                fw::Layers::AllMask, fw::QueryTriggerInteraction::Collide))
        if (auto* enemy = hit.collider ? hit.collider->gameObject().GetComponent<EnemyController>() : nullptr)
            enemy->OnDeathAction(Effector::Player);
    if (_animationController)
        _subscriptions.Remove(_animationController->OnAttackAnimationEvent, this, &PlayerController::OnAttack);
    fw::Tweens::After(_attackCooldown, [this] { _onAttackAction = false; }, this, true);
}

bool PlayerController::CanMine() const { return !_onAttackAction; }

void PlayerController::UpdateMineStatus(bool status, MineArea* mineArea) {
    if (_onAttackAction) {
        _mineArea = nullptr;
        status = false;
    } else {
        _mineArea = mineArea;
    }
    if (_animationController) _animationController->UpdateMineAnimationStatus(status);
}

void PlayerController::OnMineAnimation() {
    if (MineArea* mine = _mineArea.Get()) mine->MineOut();
}

// ---- equipment

void PlayerController::SetWeaponVisibility(bool state) {
    if (digWeapon) fw::Tweens::Scale(*digWeapon, glm::vec3(state ? 1.0f : 0.0f), 0.5f);
}

void PlayerController::OnWireAround(WireArea& wireArea) {
    const SourceData* required = wireArea.RequiredSource();
    Source* spool = required ? GetSource(required->type) : nullptr;
    if (!spool || !wireArea.IsInteractable() || !_wireMovement) return;
    wireArea.OnInteraction();
    // A repair costs exactly one spool, whatever the badge shows.
    std::erase_if(stacks, [spool](const fw::Ref<Source>& entry) { return entry.Get() == spool; });
    fw::Destroy(&spool->gameObject());
    _wireMovement->StartMovement(wireArea);
    if (_movementBase) {
        _movementBase->OnReleased();
        _movementBase->SetEnabled(false);
    }
}

void PlayerController::UpdateWire(int32_t level) {
    auto show = [this](size_t index, bool visible) {
        if (index < wires.size() && wires[index]) wires[index]->SetActive(visible);
    };
    if (!DataContainer::IsUpgradeTier(level)) return;
    const size_t reached = static_cast<size_t>(level - 1);
    show(reached - 1, false);
    show(reached, true);
}

// ---- turret

void PlayerController::OnStartInteraction() {
    if (_movementBase) _movementBase->StopMovement();
    _isUsingTurret = true;
    if (WaveManager* waves = WaveManager::Instance()) waves->StartTurretWave();
}

void PlayerController::OnInteraction() {
    if (character) character->SetActive(false);
}

void PlayerController::OnCompleteInteraction() {
    if (_movementBase) _movementBase->StartMovement();
    _isUsingTurret = false;
    if (character) character->SetActive(true);
    if (WaveManager* waves = WaveManager::Instance()) waves->CompleteTurretWave();
}

// ---- handlers

void PlayerController::OnStart() {
    if (_movementBase) _movementBase->SetEnabled(false);
    if (_wireMovement) _wireMovement->StartMovement();
}

void PlayerController::OnWin() {
    if (_movementBase) _movementBase->StopMovement();
    else fw::Log::Warning("You did not implement TovanMove!");
    EndSwing();
}

void PlayerController::OnLose() {
    if (_movementBase) _movementBase->StopMovement();
    else fw::Log::Warning("You did not implement TovanMove!");
    EndSwing();
}

void PlayerController::EndSwing() {
    // The end of the game drops the attack layer to weight 0, and a layer of weight 0 fires no events:
    // a swing still waiting for its hit would never hear it and would lock the attack for good. It is
    // over without a hit; the attack is free again (unless the player is dead, which CanAttack checks).
    if (!_onAttackAction || !_animationController) return;
    if (!_subscriptions.Contains(_animationController->OnAttackAnimationEvent, this, &PlayerController::OnAttack))
        return;  // the hit came; the cooldown already runs
    _subscriptions.Remove(_animationController->OnAttackAnimationEvent, this, &PlayerController::OnAttack);
    _onAttackAction = false;
}

void PlayerController::OnPressed() { _isPressed = true; }

void PlayerController::ShouldPress(bool state) { _isPressed = state; }

void PlayerController::OnReleased() {
    _isPressed = false;
    RestartStackAnimation(glm::length(_direction));
    _direction = glm::vec2(0.0f);
}

void PlayerController::OnDrag(glm::vec2 direction) { _direction = direction; }

}  // namespace Main::Scripts::GamePlay::Player
