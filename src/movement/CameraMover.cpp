#include "movement/CameraMover.h"

#include "platform/input/Input.h"
#include "platform/object/Transform.h"

FW_REGISTER_COMPONENT(CameraMover)

void CameraMover::Awake() { player = &gameObject(); }

void CameraMover::Update() {
    const float horizontal = fw::Input::GetAxis("Mouse X");
    const float vertical = fw::Input::GetAxis("Mouse Y");
    fw::Transform& self = transform();
    // A still pointer must leave the pose untouched bit for bit: a turn by 0 degrees would still send
    // a parented camera's pose through a world-to-local round trip and let it drift.
    if (horizontal != 0.0f) {
        // A centre that has gone away leaves the turn in place, as the default centre does.
        const glm::vec3 centre = player ? player->transform().position() : self.position();
        self.RotateAround(centre, glm::vec3(0.0f, -1.0f, 0.0f), horizontal * sensitivity);
    }
    if (vertical != 0.0f) self.RotateAround(glm::vec3(0.0f), self.right(), vertical * sensitivity);
}
