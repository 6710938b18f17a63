#pragma once
// The common base of the movers that steer a character from the touch input. It listens to the input
// events while enabled, keeps the steering direction and the pressed state, and decides whether
// movement is allowed this frame. It has no per-frame update: a concrete mover calls Move and Rotate
// from its own.

#include <cstdint>

#include <glm/glm.hpp>

#include "movement/MoveData.h"
#include "platform/event/Subscriptions.h"
#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

class MoveBase : public fw::Behaviour {
public:
    MoveData moveData;
    float positionLimit = 4.0f;   // half-width of the square play area on the ground (x and z)
    float rotationLimit = 45.0f;  // above 90 the mover is multi-directional
    float multiplier = 1.0f;      // factor on the forward speed only
    bool shouldMove = false;      // false until StartMovement: the player waits for its opening walk;
                                  // a touch that begins while it is false never moves the mover

    // The latest drag value: x steers sideways, y forward.
    glm::vec2 Direction() const { return _direction; }
    float Speed() const { return moveData.verticalMovementSpeed * multiplier; }
    float RotationSpeed() const { return moveData.rotationSpeed; }

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("moveData", &MoveBase::moveData)
            .Field("positionLimit", &MoveBase::positionLimit)
            .Field("rotationLimit", &MoveBase::rotationLimit)
            .Field("multiplier", &MoveBase::multiplier)
            .Field("shouldMove", &MoveBase::shouldMove);
    }

    // A disabled mover is off the input events, so it ignores touches until enabled again.
    void OnEnable() override;
    void OnDisable() override;

    void StartMovement();
    void StopMovement();
    void ChangeSpeed(float percent);
    bool CanMove() const;
    // Also called directly by the player before a wire walk takes it over.
    void OnReleased();

    virtual void Move();
    virtual void Rotate();

    bool IsUsingMultiDirection() const;

protected:
    // Whether the input points forward (1) or backward (-1); always 1 for a forward-only mover.
    int32_t GetVerticalSign() const;

private:
    fw::Subscriptions _subscriptions;
    void OnPressed();
    void OnDrag(glm::vec2 direction);

    glm::vec2 _direction{0.0f};
    bool _isPressed = false;
};
