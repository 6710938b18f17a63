#include "player/PlayerWireMovement.h"

#include "input/InputBase.h"
#include "movement/MoveBase.h"
#include "platform/log/Log.h"
#include "platform/object/Scene.h"
#include "player/PlayerAnimationController.h"
#include "player/PlayerController.h"
#include "wires/WireArea.h"
#include "wires/WireManager.h"

namespace Main::Scripts::GamePlay::Player {

FW_REGISTER_COMPONENT(PlayerWireMovement)

using WireSystem::WireManager;

namespace {

const glm::vec3 LocalUp{0.0f, 1.0f, 0.0f};
// Turns added to the wire model during a walk: two backwards turns per spin.
constexpr float SpinDegrees = -720.0f;
// One opening spin is 720 degrees in 1.5 s, or 480 degrees per second; the repair spin covers the
// same angle in 2 s, or 360 per second.
constexpr float OpeningSpinDuration = 1.5f;
constexpr float RepairSpinDuration = 2.0f;
constexpr float TurnDuration = 0.25f;
constexpr float SlideDuration = 0.25f;
// How far the models stand aside while the wire is laid along the route.
constexpr float SlideOffset = 0.5f;

}  // namespace

void PlayerWireMovement::Awake() {
    if (initialPath.empty())
        fw::Log::Error("{}: PlayerWireMovement.initialPath is empty; the opening walk lays the wire standing still",
                       gameObject().name);
    if (!wireModel) return;
    // The size must be read before it is zeroed: both walks grow the model back to this value.
    _initialWireScale = wireModel->localScale;
    wireModel->localScale = glm::vec3(0.0f);
}

void PlayerWireMovement::OnEnable() {
    _subscriptions.Add(InputBase::OnInputPressed, this, &PlayerWireMovement::OnPressed);
    _subscriptions.Add(InputBase::OnInputReleased, this, &PlayerWireMovement::OnReleased);
    _subscriptions.Add(InputBase::OnInputDrag, this, &PlayerWireMovement::OnDrag);
}

void PlayerWireMovement::OnDisable() { _subscriptions.Clear(); }

void PlayerWireMovement::Update() {
    // Runs every frame without a finger, so an opening walk started with no finger down is frozen
    // here too.
    if (_isPressed) return;
    // Before the tweens advance this frame: a lifted finger freezes the walk, the spin and the wire.
    _movementAnimation.Pause();
    _wireTurnAnimation.Pause();
    _generalWireAnimation.Pause();
    // The movement handle is non-empty only during the opening walk. Without this test, an idle
    // finger would switch off the push animation of a repair walk.
    if (_movementAnimation != fw::TweenHandle() && playerAnimator) playerAnimator->UpdatePushAnimationStatus(false);
}

void PlayerWireMovement::OnPressed() {
    _isPressed = true;
    _movementAnimation.Play();
    _wireTurnAnimation.Play();
    _generalWireAnimation.Play();
    if (_movementAnimation != fw::TweenHandle() && playerAnimator) playerAnimator->UpdatePushAnimationStatus(true);
}

// Only the flag changes here; the next Update does the pausing.
void PlayerWireMovement::OnReleased() { _isPressed = false; }

void PlayerWireMovement::OnDrag(glm::vec2 /*direction*/) {}

// ---- the opening walk

void PlayerWireMovement::StartMovement() {
    _isWalking = true;
    ProcessInitialMovement();
    ScaleWireModel(_initialWireScale, 1.0f);
    if (PlayerController* player = PlayerController::Instance()) player->SetWeaponVisibility(false);
}

void PlayerWireMovement::ProcessInitialMovement() {
    _initialPoints.clear();
    for (const fw::Ref<fw::Transform>& point : initialPath)
        if (point) _initialPoints.push_back(point->position() + LocalUp * PathLift);
    // Without a route the walk still takes its 15 s of held finger, on the spot.
    if (_initialPoints.empty()) _initialPoints.push_back(transform().position());

    // Kept in a member because pausing and resuming work only through the handle.
    _movementAnimation = fw::Tweens::Path(transform(), _initialPoints, InitialDuration)
                             .SetEase(fw::Ease::Linear)
                             .OnWaypointChange([this](int32_t index) { OnInitialWaypoint(index); })
                             .OnComplete([this] { CompleteInitialMovement(); });

    // Same length and linear ease as the route, and paused with it, so wire and walker stay in
    // step. After 7.5 s of held finger, for example, _current is 0.5175, half of 1.035.
    _current = 0.0f;
    _generalWireAnimation = fw::Tweens::Value(
                                0.0f, InitialWireEnd, InitialDuration,
                                [this](float value) {
                                    _current = value;
                                    if (WireManager* manager = WireManager::Instance()) manager->ProcessWires(_current);
                                },
                                this)
                                .SetEase(fw::Ease::Linear);

    // Loops until CompleteMovement kills it, since held time is up to the player. Each loop is two
    // whole turns, so the restart shows no jump.
    if (wireModel)
        _wireTurnAnimation = fw::Tweens::LocalAxisRotate(*wireModel, LocalUp, SpinDegrees, OpeningSpinDuration)
                                 .SetEase(fw::Ease::Linear)
                                 .SetLoops(-1, fw::LoopType::Restart);
}

void PlayerWireMovement::OnInitialWaypoint(int32_t index) {
    // Report i begins the leg towards route point i; the final point begins none.
    if (index >= 0 && static_cast<size_t>(index) < _initialPoints.size())
        TurnTowards(_initialPoints[static_cast<size_t>(index)]);
    // The sideways slide is made once, on the first leg; CompleteInitialMovement takes it back to
    // 0.
    if (index == 0) SlideModels(SlideOffset);
}

void PlayerWireMovement::CompleteInitialMovement() {
    // The event comes last, so its listeners find the walk over, moveBase running and the weapon
    // shown.
    if (WireManager* manager = WireManager::Instance()) manager->ActivateAllWiresColliders();
    SlideModels(0.0f);
    CompleteMovement();
    PlayerController::OnWireSurround.Invoke();
}

// ---- the repair walk

void PlayerWireMovement::StartMovement(WireArea& wireArea) {
    // Two gaps side by side can both take the player in, at their joint or when its volume reaches the
    // next one during a walk: a repair asked for during a walk follows it, rather than fighting it for
    // the player.
    if (_isWalking) {
        _waitingRepairs.emplace_back(wireArea);
        return;
    }
    _isWalking = true;
    ProcessRepair(wireArea);
    if (PlayerController* player = PlayerController::Instance()) player->SetWeaponVisibility(false);
}

void PlayerWireMovement::ProcessRepair(WireArea& wireArea) {
    const fw::Ref<WireArea> segment(wireArea);
    ProcessMovement(segment, [segment] {
        if (segment) segment->OnFix();
    });
}

bool PlayerWireMovement::ProcessWaitingRepair() {
    while (!_waitingRepairs.empty()) {
        WireArea* next = _waitingRepairs.front().Get();
        _waitingRepairs.pop_front();
        if (!next) continue;
        ProcessRepair(*next);
        return true;
    }
    return false;
}

void PlayerWireMovement::ProcessMovement(const fw::Ref<WireArea>& segment, std::function<void()> onComplete) {
    _wireAlpha = 0.0f;
    const WireAreaData& data = segment->WireAreaData();
    const glm::vec3 start = data.startPosition ? data.startPosition->position() : transform().position();
    const glm::vec3 end = data.endPosition ? data.endPosition->position() : start;

    if (playerAnimator) playerAnimator->UpdateWalkAnimationStatus(true);
    TurnTowards(start);
    // The walk takes seconds and the segment may go in the meantime: it is held by reference, and a
    // segment gone gets no more wire.
    fw::Tweens::Move(transform(), start, ApproachDuration)
        .OnComplete([this, segment, start, end, onComplete = std::move(onComplete)] {
            if (playerAnimator) {
                playerAnimator->UpdateWalkAnimationStatus(false);
                playerAnimator->UpdatePushAnimationStatus(true);
            }
            TurnTowards(end);
            ScaleWireModel(_initialWireScale, 0.5f);

            fw::Tweens::Path(transform(), {start, end}, RepairDuration)
                .SetEase(fw::Ease::EaseOutSine)
                .OnComplete([this, onComplete] {
                    if (onComplete) onComplete();
                    CompleteMovement();
                });
            fw::Tweens::Value(
                0.0f, 1.0f, RepairWireDuration,
                [this, segment](float value) {
                    _wireAlpha = value;
                    WireManager* manager = WireManager::Instance();
                    if (manager && segment) manager->ProcessWire(_wireAlpha, segment->WireAreaData().wireData);
                },
                this)
                .SetEase(fw::Ease::Linear);
            if (wireModel)
                fw::Tweens::LocalAxisRotate(*wireModel, LocalUp, SpinDegrees, RepairSpinDuration)
                    .SetEase(fw::Ease::Linear);
        });
}

// ---- the end of either walk

void PlayerWireMovement::CompleteMovement() {
    _wireTurnAnimation.Kill();
    _movementAnimation = fw::TweenHandle();
    _wireTurnAnimation = fw::TweenHandle();
    if (playerAnimator) playerAnimator->UpdatePushAnimationStatus(false);
    // The next walk takes the player straight on: free movement, the weapon and the carried wire's
    // exit wait for the last one.
    if (ProcessWaitingRepair()) return;
    if (moveBase) {
        moveBase->SetEnabled(true);
        moveBase->StartMovement();
    }
    ScaleWireModel(glm::vec3(0.0f), 0.5f);
    if (PlayerController* player = PlayerController::Instance()) player->SetWeaponVisibility(true);
    _isWalking = false;
}

void PlayerWireMovement::TurnTowards(glm::vec3 point) {
    // A point where the player already stands gives no direction to face.
    const glm::vec3 offset = point - transform().position();
    // Compares squared length, so the limit is 0.0001 units. A repair whose end fell back to its
    // start is caught here.
    if (glm::dot(offset, offset) < 1e-8f) return;
    fw::Tweens::LookAt(transform(), point, TurnDuration);
}

void PlayerWireMovement::SlideModels(float x) {
    if (characterModel) fw::Tweens::LocalMoveAxis(*characterModel, 0, x, SlideDuration);
    if (wireModel) fw::Tweens::LocalMoveAxis(*wireModel, 0, x, SlideDuration);
}

void PlayerWireMovement::ScaleWireModel(glm::vec3 to, float duration) {
    if (!wireModel) return;
    // Killed where it stands, so the new scale starts from what shows.
    _wireModelTweenAnimation.Kill();
    _wireModelTweenAnimation = fw::Tweens::Scale(*wireModel, to, duration).SetEase(fw::Ease::EaseOutExpo);
}

}  // namespace Main::Scripts::GamePlay::Player
