#pragma once
// The sideways half of path following, on a child of the PathFollower's root: steers the child
// across the road within `positionLimit` and turns `playerModel` towards where it heads, its yaw
// held within `rotationLimit`.

#include "movement/MoveBase.h"
#include "platform/object/TypeRegistry.h"

class PathFollowerMove : public MoveBase {
public:
    fw::Ref<fw::Transform> playerModel;

    template <class T> static void Reflect(fw::TypeBuilder<T>& type) {
        MoveBase::Reflect(type);
        type.Field("playerModel", &PathFollowerMove::playerModel).Required();
    }

    void Update() override;
    // One step of Direction().x x horizontalMovementSpeed per frame, with no frame-time factor.
    void Move() override;
    void Rotate() override;

private:
    glm::vec3 _rotationVelocity{0.0f};
    glm::vec3 _xDirection{0.0f};
};
