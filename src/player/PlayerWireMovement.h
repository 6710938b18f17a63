#pragma once
// The player's two wire walks, during which free movement is off:
//  - the opening walk once round the base along `initialPath`, laying every segment's wire in turn; it
//    moves only while a finger is held and pauses whenever it is lifted;
//  - a repair walk to a broken segment's start point and along it, re-growing its wire; it runs to its
//    end by itself and calls the segment's OnFix.
// One walk runs at a time: a repair asked for during a walk waits for it, and free movement comes back
// when the last walk ends.
// During a walk the weapon is hidden and the carried wire model grows in and spins.

#include <deque>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/event/Subscriptions.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/tween/Tween.h"

class MoveBase;

namespace Main::Scripts::GamePlay::WireSystem {
class WireArea;
struct WireAreaData;
}  // namespace Main::Scripts::GamePlay::WireSystem

namespace Main::Scripts::GamePlay::Player {

class PlayerAnimationController;

class PlayerWireMovement : public fw::Behaviour {
public:
    using WireArea = Main::Scripts::GamePlay::WireSystem::WireArea;
    using WireAreaData = Main::Scripts::GamePlay::WireSystem::WireAreaData;

    fw::Ref<MoveBase> moveBase;                        // switched back on at the end of every walk
    fw::Ref<PlayerAnimationController> playerAnimator;
    fw::Ref<fw::Transform> characterModel;             // slid sideways during the opening walk
    fw::Ref<fw::Transform> wireModel;                  // the wire carried during a walk
    std::vector<fw::Ref<fw::Transform>> initialPath;   // the opening walk's points, in walking order

    // Seconds of held finger that the opening walk takes.
    static constexpr float InitialDuration = 15.0f;
    // Where the opening walk's wire progress ends: past 1, so the last segment is fully grown.
    static constexpr float InitialWireEnd = 1.035f;
    // The route runs this high above its points.
    static constexpr float PathLift = 0.55f;
    static constexpr float ApproachDuration = 1.0f;
    static constexpr float RepairDuration = 2.15f;
    static constexpr float RepairWireDuration = 1.95f;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("moveBase", &PlayerWireMovement::moveBase).Required()
            .Field("playerAnimator", &PlayerWireMovement::playerAnimator).Required()
            .Field("characterModel", &PlayerWireMovement::characterModel).Required()
            .Field("wireModel", &PlayerWireMovement::wireModel).Required()
            .Field("initialPath", &PlayerWireMovement::initialPath);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The opening walk.
    void StartMovement();
    // A repair walk along `wireArea`, ending in its OnFix; after the running walk if there is one.
    void StartMovement(WireArea& wireArea);

    void OnPressed();
    void OnReleased();
    void OnDrag(glm::vec2 direction);

    // The opening walk's wire progress, 0 to InitialWireEnd.
    float InitialProgress() const { return _current; }
    bool IsWalking() const { return _isWalking; }

private:
    void ProcessInitialMovement();
    void ProcessRepair(WireArea& wireArea);
    // Starts the first waiting repair whose segment is still there; false when none is.
    bool ProcessWaitingRepair();
    void ProcessMovement(const fw::Ref<WireArea>& segment, std::function<void()> onComplete);
    void CompleteMovement();
    void CompleteInitialMovement();
    void OnInitialWaypoint(int32_t index);
    void TurnTowards(glm::vec3 point);
    void SlideModels(float x);
    void ScaleWireModel(glm::vec3 to, float duration);

    fw::Subscriptions _subscriptions;
    fw::TweenHandle _movementAnimation;
    fw::TweenHandle _wireTurnAnimation;
    fw::TweenHandle _generalWireAnimation;
    fw::TweenHandle _wireModelTweenAnimation;
    glm::vec3 _initialWireScale{0.0f};
    bool _isPressed = false;

    std::vector<glm::vec3> _initialPoints;  // the opening walk's route, lifted
    float _current = 0.0f;
    float _wireAlpha = 0.0f;
    bool _isWalking = false;
    std::deque<fw::Ref<WireArea>> _waitingRepairs;  // asked for during a walk, in the order asked
};

}  // namespace Main::Scripts::GamePlay::Player
