/*
 * Checks the carrier every frame, switches the sign only when its state has to change, and moves
 * this object only while the stack is full.
 */
#include "resources/StackFullSign.h"

#include <algorithm>

#include "resources/Carrier.h"

namespace Main::Scripts::GamePlay::SourceSystem {

FW_REGISTER_COMPONENT(StackFullSign)

void StackFullSign::Update() {
    const Carrier* carrier = Carrier::Instance();
    const bool full = carrier && !carrier->HasCapacity();
    if (sign && sign->activeSelf() != full) sign->SetActive(full);
    if (!full || !stackSocket) return;
    // Starting at 0 keeps the sign at least `height` above the socket; a highest item at 1.2 puts
    // it at 1.2 + 0.7 = 1.9.
    float top = 0.0f;
    for (int32_t i = 0; i < stackSocket->childCount(); ++i)
        top = std::max(top, stackSocket->GetChild(i)->localPosition.y);
    transform().SetPosition(stackSocket->TransformPoint(glm::vec3(0.0f, top + height, 0.0f)));
}

}  // namespace Main::Scripts::GamePlay::SourceSystem
