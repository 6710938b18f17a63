#include "movement/WorldSpaceBilboard.h"

#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/Camera.h"

FW_REGISTER_COMPONENT(WorldSpaceBilboard)

void WorldSpaceBilboard::LateUpdate() {
    // With no main camera there is no view to face; the element keeps its last orientation.
    const fw::Camera* camera = fw::Camera::main();
    if (!camera) return;
    const glm::quat view = camera->transform().rotation();
    fw::Transform& self = transform();
    self.LookAt(self.position() + view * glm::vec3(0.0f, 0.0f, 1.0f), view * glm::vec3(0.0f, 1.0f, 0.0f));
}
