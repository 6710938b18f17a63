/*
 * Registers its own object once, as it awakes, and leaves the removal to the manager, whose Update
 * drops the indicator after the object is destroyed.
 */
#include "guidance/TargetObject.h"

#include "guidance/IndicationManager.h"
#include "platform/log/Log.h"
#include "platform/object/Scene.h"
#include "platform/object/TypeRegistry.h"

FW_REGISTER_COMPONENT(TargetObject)

void TargetObject::Awake() {
    IndicationManager* manager = GetComponentInParent<IndicationManager>();
    if (!manager) {
        const fw::Scene* scene = fw::SceneManager::ActiveScene();
        if (fw::GameObject* world = scene ? scene->Find("World") : nullptr)
            manager = world->GetComponent<IndicationManager>();
    }
    // With no manager in either place the object goes without an indicator.
    if (!manager) {
        fw::Log::Error("No UIController component found");
        return;
    }
    manager->AddTargetIndicator(&gameObject(), false);
}
