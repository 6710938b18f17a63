/*
 * Steers and turns in local space, leaving travel along the path to the parent. The model goes on
 * turning while movement is not allowed; only the sideways step stops.
 */
#include "tracks/PathFollowerMove.h"

#include <algorithm>
#include <limits>

#include "platform/math/Math.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"

FW_REGISTER_COMPONENT(PathFollowerMove)

namespace {
constexpr float RotationSmoothTime = 0.2f;
}  // namespace

void PathFollowerMove::Update() {
    if (CanMove()) {
        Move();
        if (moveData.useRotation) Rotate();
    } else {
        Rotate();
    }
}

void PathFollowerMove::Move() {
    glm::vec3& local = transform().localPosition;
    local.x = std::clamp(local.x + Direction().x * moveData.horizontalMovementSpeed, -positionLimit, positionLimit);
}

void PathFollowerMove::Rotate() {
    fw::Transform* model = playerModel.Get();
    if (!model) return;
    const float dt = fw::Time::deltaTime();
    // A heading built from sideways and forward speed: the stronger the steering against the
    // forward part, the sharper the turn.
    const glm::vec3 goal(Direction().x * moveData.horizontalMovementSpeed, model->localPosition.y,
                         moveData.verticalMovementSpeed * dt);
    _xDirection = fw::SmoothDamp(_xDirection, goal, _rotationVelocity, RotationSmoothTime,
                                 std::numeric_limits<float>::infinity(), dt);
    model->localRotation =
        fw::Nlerp(model->localRotation, fw::LookRotation(_xDirection, {0.0f, 1.0f, 0.0f}), dt * moveData.rotationSpeed);
    float yaw = model->localEulerAngles().y;
    // Brings the angle into -180 to 180 before the clamp: 350 becomes -10, a slight left turn,
    // where clamping 350 itself would give the right-hand limit.
    if (yaw >= 180.0f) yaw -= 360.0f;
    yaw = std::clamp(yaw, -rotationLimit, rotationLimit);
    model->SetLocalEulerAngles({0.0f, yaw, 0.0f});
}
