#pragma once
// Owns the HUD indicators of the targets the player should know about: enemies and broken fence
// segments. Each registered target gets its own indicator in the markers' canvas (nested in the HUD,
// sorted beneath its panels), placed every frame.
// A target destroyed while still registered (the enemies that burst when the level is won) has its
// indicator dropped at the next frame; nothing touches the destroyed target.

#include <vector>

#include "guidance/TargetIndicator.h"
#include "platform/object/GameObject.h"
#include "platform/object/Singleton.h"
#include "platform/object/TypeRegistry.h"

namespace fw {
class Camera;
class Canvas;
}  // namespace fw

class IndicationManager : public fw::Singleton<IndicationManager> {
public:
    fw::Ref<fw::Canvas> canvas;                      // the markers' canvas: parent and screen area
    std::vector<fw::Ref<TargetIndicator>> targetIndicators;  // in registration order
    // The camera that places the indicators; left empty, the camera that draws the view at each frame
    // (each level layout brings its own main camera, and the turret's takes over while it is manned).
    fw::Ref<fw::Camera> MainCamera;
    fw::Ref<fw::GameObject> enemyIndicator;          // template for targets with isWire false
    fw::Ref<fw::GameObject> wireIndicator;           // template for targets with isWire true

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("canvas", &IndicationManager::canvas).Required()
            .Field("MainCamera", &IndicationManager::MainCamera)
            .Field("enemyIndicator", &IndicationManager::enemyIndicator).Required()
            .Field("wireIndicator", &IndicationManager::wireIndicator).Required();
    }

    void Update() override;

    // Registering a target twice gives it two indicators.
    void AddTargetIndicator(fw::GameObject* target, bool isWire);
    // The first indicator of `target`, if any.
    void RemoveTargetIndication(fw::GameObject* target);
};
