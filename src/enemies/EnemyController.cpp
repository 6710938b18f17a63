#include "enemies/EnemyController.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "economy/MoneyManager.h"
#include "enemies/EnemyAnimationController.h"
#include "enemies/EnemyItemContainer.h"
#include "enemies/EquipItem.h"
#include "enemies/WaveManager.h"
#include "guidance/IndicationManager.h"
#include "platform/audio/Audio.h"
#include "platform/math/Math.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "resources/Carrier.h"
#include "wires/WireArea.h"

namespace Main::Scripts::GamePlay::Enemy {

using SourceSystem::Carrier;
using WireSystem::WireArea;

FW_REGISTER_COMPONENT(EnemyController)

namespace {
// The tag of the fence colliders that kill an enemy and take its hit.
constexpr const char* WireTag = "Wire";

// The manager is asked at every use, never kept: the decision loop sleeps between its steps, and the
// manager it found before a sleep may be gone after it.
fw::Transform* RandomWalkingTarget() {
    WaveManager* waves = WaveManager::Instance();
    return waves ? waves->GetRandomPointTowardToBase() : nullptr;
}
}  // namespace

void EnemyController::Awake() {
    _agent = GetComponent<fw::NavMeshAgent>();
    const float s = fw::Random::Range(1.0f, 1.25f);
    transform().localScale = glm::vec3(s);
}

void EnemyController::OnEnable() {
    _subscriptions.Add(GameManager::OnGameLose, this, &EnemyController::Win);
    _subscriptions.Add(GameManager::OnGameWin, this, &EnemyController::ExplodeBodyParts);
}

void EnemyController::OnDisable() { _subscriptions.Clear(); }

void EnemyController::Start() {
    _destination = RandomWalkingTarget();
    if (IndicationManager* indication = IndicationManager::Instance())
        indication->AddTargetIndicator(&gameObject(), false);
    EquipItems();

    const glm::vec3 from = transform().position();
    const glm::vec3 to = (_destination ? _destination->position() : from) + glm::vec3(0.0f, 1.0f, 0.0f);
    _initialAnimation = fw::Tweens::Move(transform(), to, glm::distance(from, to) * MarchSecondsPerUnit)
                            .SetEase(fw::Ease::Linear)
                            .OnUpdate([this] {
                                if (!IsNearbyToPlayer()) return;
                                _initialAnimation.Kill();
                                StartProcess();
                            })
                            .OnComplete([this] { StartProcess(); });
}

// Turns about the vertical axis only, since the height difference is dropped from the direction.
void EnemyController::Update() {
    if (!_destination) return;
    const glm::vec3 position = transform().position();
    const glm::vec3 target = _destination->position();
    const glm::vec3 d(target.x - position.x, 0.0f, target.z - position.z);
    // A zero direction has no rotation to look along. This is the normal case during a pause, when
    // the destination is the enemy's own transform.
    if (glm::dot(d, d) < 1e-10f) return;
    // At 60 frames a second t is 0.05, a twentieth of the remaining turn. The clamp keeps a frame
    // longer than a third of a second from turning past the target.
    const float t = std::clamp(fw::Time::deltaTime() * TurnRate, 0.0f, 1.0f);
    transform().SetRotation(fw::Nlerp(transform().rotation(), fw::LookRotation(d), t));
}

// A dead enemy is ignored, so touching several fence colliders costs the fence one hit and not one
// for each.
void EnemyController::OnTriggerEnter(fw::Collider& other) {
    if (_hasDead || !other.gameObject().CompareTag(WireTag)) return;
    OnDeathAction(Effector::Wire);
    if (fw::Transform* parent = other.transform().parent())
        if (auto* wire = parent->gameObject().GetComponent<WireArea>()) wire->OnReceiveDamage();
}

void EnemyController::OnDeathAction(Effector /*effectorType*/) {
    if (_hasDead) return;
    --_health;
    if (_health > 0) return;
    ExplodeBodyParts();
    fw::Audio::Play(burstSound);
    if (MoneyManager* money = MoneyManager::Instance()) {
        money->OnMoneyAction(transform().position(), true, static_cast<float>(money->EarnAmountFromEnemy()), false);
        GameSignals::OnEnemyStopped.Invoke(money->EarnAmountFromEnemy());
    }
    if (IndicationManager* indication = IndicationManager::Instance())
        indication->RemoveTargetIndication(&gameObject());
}

bool EnemyController::IsNearbyToPlayer() const {
    const Carrier* player = Carrier::Instance();
    return player && glm::distance(transform().position(), player->transform().position()) < NearbyDistance;
}

// True in about 65 of 100 draws.
bool EnemyController::ShouldEquipItem() const { return fw::Random::Range(0.0f, 1.0f) > 0.35f; }

// One draw decides for helmet and weapon together; an empty list or an unset socket leaves out
// just that item.
void EnemyController::EquipItems() {
    if (!ShouldEquipItem()) return;
    EnemyItemContainer* container = EnemyItemContainer::Instance();
    if (!container) return;
    auto wear = [](fw::GameObject* item, fw::Transform* socket) {
        if (!item || !socket) return;
        fw::GameObject& copy = fw::Instantiate(*item, socket);
        if (auto* equip = copy.GetComponent<EquipItem>()) equip->ValidateTransform();
    };
    wear(container->RandomHelmet(), helmetSocket.Get());
    wear(container->RandomWeapon(), weaponSocket.Get());
}

void EnemyController::ExplodeBodyParts() {
    // A hit and the win in one frame burst the enemy once.
    if (_hasDead) return;
    // Set first, because it guards against a second burst and also stops the decision routine at
    // its next check.
    _hasDead = true;
    if (mesh) mesh->gameObject().SetActive(false);

    for (const fw::Ref<fw::Rigidbody>& part : bodyParts) {
        fw::Rigidbody* body = part.Get();
        if (!body) continue;
        // Freed from the enemy before it is destroyed below, or the piece would go with its
        // parent.
        body->transform().SetParent(nullptr, true);
        body->gameObject().SetActive(true);
        body->isKinematic = false;
        // Drawn into locals in this order, with the forward direction read between c and k.
        const float a = fw::Random::Range(-1.0f, 1.0f);
        // The range leans upwards, so pieces tend to be thrown into the air.
        const float b = fw::Random::Range(-1.0f, 2.0f);
        const float c = fw::Random::Range(-1.0f, 1.0f);
        const glm::vec3 f = transform().forward();
        const float k = fw::Random::Range(1.0f, 4.0f);
        // The enemy's forward direction is added to the random one before scaling. With a = 0.5, b
        // = 1, c = -0.5, forward (0, 0, 1) and k = 2 the impulse is (1, 2, 1).
        body->AddForce(glm::vec3((a + f.x) * k, (b + f.y) * k, (c + f.z) * k), fw::ForceMode::Impulse);
    }

    // Items must leave their sockets before the enemy object is destroyed, for the same reason as
    // the pieces.
    for (EquipItem* item : GetComponentsInChildren<EquipItem>()) item->DropItem();
    fw::Destroy(&gameObject());
}

void EnemyController::Win() {
    fw::Tweens::After(
        fw::Random::Range(0.0f, 0.2f),
        [this] {
            if (animationController) animationController->PlayVictoryAnimation();
            // Only the decision loop ends: an enemy still on its opening march cheers as it walks on.
            _shouldMove = false;
            if (_agent) _agent->speed = 0.0f;
        },
        this, true);
}

fw::Routine EnemyController::Process() {
    bool hasDestinationExpectPlayer = false;
    bool isStaying = false;
    float stayDuration = 0.0f;

    while (CanMove()) {
        if (IsNearbyToPlayer()) {
            SetDestination(&Carrier::Instance()->transform());
            if (_agent) _agent->speed = ChaseSpeed;
            hasDestinationExpectPlayer = false;
            if (animationController) animationController->StartRunAnimation(true);
        } else if (isStaying) {
            // The last frame's time, not the step's: a pause lasts six times its sum at 60 frames a second.
            stayDuration += fw::Time::deltaTime();
            hasDestinationExpectPlayer = false;
            if (stayDuration > StayLimit) {
                stayDuration = 0.0f;
                isStaying = false;
            }
            if (animationController) animationController->StartIdleAnimation(true);
            SetDestination(&transform());
        } else {
            if (!hasDestinationExpectPlayer) {
                SetDestination(RandomWalkingTarget());
                hasDestinationExpectPlayer = true;
                if (_agent) _agent->speed = WanderSpeed;
            }
            const glm::vec3 goal = _agent ? _agent->destination() : transform().position();
            if (glm::distance(transform().position(), goal) < ArrivalDistance) {
                SetDestination(RandomWalkingTarget());
                hasDestinationExpectPlayer = true;
                isStaying = fw::Random::Range(0.0f, 1.0f) > 0.5f;
                if (_agent) _agent->speed = WanderSpeed;
            }
            if (animationController) animationController->StartWalkAnimation(true);
        }
        co_await fw::Wait(ProcessInterval);
    }
}

// The guard keeps a single decision routine, whichever march callback comes first.
void EnemyController::StartProcess() {
    if (_process.IsRunning()) return;
    _process = StartRoutine(Process());
}

// The agent gets a position and not the transform, so a chase must call this at every step to
// follow a moving player.
void EnemyController::SetDestination(fw::Transform* target) {
    _destination = target ? target : &transform();
    if (_agent) _agent->SetDestination(_destination->position());
}

}  // namespace Main::Scripts::GamePlay::Enemy
