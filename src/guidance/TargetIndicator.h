#pragma once
// One HUD indicator of a target in the world. While the target is on screen the indicator sits on it
// and shows its marker; off screen, or behind the camera, it keeps to the screen border, inset by a
// margin, on the line from the screen centre towards the target, and shows an arrow turned that way.
// It is placed with the camera it was given or, given none, with the camera that draws the view at
// the moment (the turret's while it is manned): a marker belongs to the view it is drawn over.

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"

namespace fw {
class Camera;
class Canvas;
class Image;
class RectTransform;
}  // namespace fw

class TargetIndicator : public fw::Behaviour {
public:
    fw::Ref<fw::Image> targetIndicatorImage;      // the on-screen marker
    fw::Ref<fw::Image> offScreenTargetIndicator;  // the border arrow, drawn pointing up
    float outOfSightOffset = 20.0f;               // canvas units between the arrow and the border

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("targetIndicatorImage", &TargetIndicator::targetIndicatorImage)
            .Field("offScreenTargetIndicator", &TargetIndicator::offScreenTargetIndicator)
            .Field("outOfSightOffset", &TargetIndicator::outOfSightOffset);
    }

    void Awake() override;

    // `mainCamera` may be none: then each frame's drawing camera places the indicator. `canvas` is the
    // canvas it is drawn in (the screen's area), nested or not.
    void InitialiseTargetIndicator(fw::GameObject* target, fw::Camera* mainCamera, fw::Canvas* canvas);
    void UpdateTargetIndicator();
    // None once the target is destroyed.
    fw::GameObject* Target() const { return _target.Get(); }

protected:
    void SetIndicatorPosition();

private:
    float outOfSightOffest() const { return outOfSightOffset; }
    glm::vec3 OutOfRangeindicatorPositionB(glm::vec3 indicatorPosition) const;
    void targetOutOfSight(bool oos, glm::vec3 indicatorPosition);
    glm::vec3 rotationOutOfSightTargetindicator(glm::vec3 indicatorPosition) const;
    // The screen centre in pixels.
    glm::vec3 Centre() const;
    const fw::Camera* PlacingCamera() const;

    fw::Ref<fw::GameObject> _target;
    fw::Ref<fw::Camera> _mainCamera;
    fw::Ref<fw::RectTransform> _canvasRect;
    fw::Ref<fw::RectTransform> _rectTransform;
};
