/*
 * Lists lights in the order they were enabled, so main() returns the one enabled longest;
 * re-enabling a light puts it last.
 */
#include "platform/render/Light.h"

#include <vector>

namespace fw {
namespace {

std::vector<Light*>& enabledLights() {
    static std::vector<Light*> lights;
    return lights;
}

}  // namespace

void Light::OnEnable() { enabledLights().push_back(this); }
void Light::OnDisable() { std::erase(enabledLights(), this); }

Light* Light::main() { return enabledLights().empty() ? nullptr : enabledLights().front(); }

}  // namespace fw

FW_REGISTER_COMPONENT(fw::Light)
