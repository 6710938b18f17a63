#include "movement/CameraFollow.h"

#include "platform/object/Transform.h"

FW_REGISTER_COMPONENT(CameraFollow)

void CameraFollow::Start() {
    if (target) _offset = transform().position() - target->position();
}

void CameraFollow::LateUpdate() {
    // A target that has gone away leaves the view where it last was.
    if (target) transform().SetPosition(target->position() + _offset);
}
