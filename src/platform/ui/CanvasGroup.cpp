#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/object/GameObject.h"

FW_REGISTER_COMPONENT(fw::CanvasGroup)

namespace fw {

float CanvasGroup::AlphaOf(const GameObject& object) {
    float alpha = 1.0f;
    for (const GameObject* o = &object; o && alpha > 0.0f; o = o->parent())
        if (const CanvasGroup* group = o->GetComponent<CanvasGroup>(); group && group->isActiveAndEnabled())
            alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    return alpha;
}

}  // namespace fw
