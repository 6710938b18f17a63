/*
 * Looks up a clip by name in the controller's list and supplies the name that messages use for the
 * controller.
 */
#include "platform/anim/AnimatorController.h"

FW_REGISTER_ASSET(fw::AnimatorController)

namespace fw {

// A linear search where the first match wins; the index returned is the one compiled states use to
// reach `clips`.
int32_t AnimatorController::FindClip(std::string_view name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return int32_t(i);
    return -1;
}

std::string AnimatorController::DisplayName() const { return path().empty() ? "(made in code)" : path(); }

}  // namespace fw
