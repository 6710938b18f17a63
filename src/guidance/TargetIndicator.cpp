#include "guidance/TargetIndicator.h"

#include <cmath>

#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

FW_REGISTER_COMPONENT(TargetIndicator)

namespace {

constexpr glm::vec3 Right{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 Up{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 ScreenNormal{0.0f, 0.0f, 1.0f};

// Counter-clockwise positive, in degrees.
float ScreenAngle(const glm::vec3& from, const glm::vec3& to) { return fw::SignedAngle(from, to, ScreenNormal); }

float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

}  // namespace

void TargetIndicator::Awake() { _rectTransform = GetComponent<fw::RectTransform>(); }

void TargetIndicator::InitialiseTargetIndicator(fw::GameObject* target, fw::Camera* mainCamera, fw::Canvas* canvas) {
    _target = target;
    _mainCamera = mainCamera;
    _canvasRect = canvas ? canvas->rectTransform() : nullptr;
}

void TargetIndicator::UpdateTargetIndicator() { SetIndicatorPosition(); }

const fw::Camera* TargetIndicator::PlacingCamera() const {
    return _mainCamera ? _mainCamera.Get() : fw::Camera::drawing();
}

void TargetIndicator::SetIndicatorPosition() {
    const fw::GameObject* target = _target.Get();
    const fw::Camera* camera = PlacingCamera();
    if (!target || !camera || !_canvasRect) return;
    glm::vec3 p = camera->WorldToScreenPoint(target->transform().position());
    const fw::Rect rect = _canvasRect->rect();
    const float scale = _canvasRect->transform().lossyScale().x;
    const float w = rect.width * scale;
    const float h = rect.height * scale;

    if (p.z >= 0.0f && p.x >= 0.0f && p.x <= w && p.y >= 0.0f && p.y <= h) {
        p.z = 0.0f;
        targetOutOfSight(false, p);
    } else {
        // Behind the camera the projection comes out mirrored through the screen origin.
        if (p.z < 0.0f) p = -p;
        p = OutOfRangeindicatorPositionB(p);
        targetOutOfSight(true, p);
    }
    if (_rectTransform) _rectTransform->SetPosition(p);
}

glm::vec3 TargetIndicator::Centre() const {
    const fw::Rect rect = _canvasRect->rect();
    const float scale = _canvasRect->transform().lossyScale().x;
    return {rect.width / 2.0f * scale, rect.height / 2.0f * scale, 0.0f};
}

glm::vec3 TargetIndicator::OutOfRangeindicatorPositionB(glm::vec3 indicatorPosition) const {
    const fw::Rect rect = _canvasRect->rect();
    const glm::vec3 scale = _canvasRect->transform().lossyScale();
    const float halfW = rect.width / 2.0f - outOfSightOffest();
    const float halfH = rect.height / 2.0f - outOfSightOffest();
    const glm::vec3 c = Centre();
    glm::vec3 d(indicatorPosition.x - c.x, indicatorPosition.y - c.y, 0.0f);

    // A zero component gives an infinite quotient: that border is never met first.
    const float divX = halfW / std::fabs(d.x);
    const float divY = halfH / std::fabs(d.y);
    if (divX < divY) {
        const float a = ScreenAngle(Right, d);
        d.x = Sign(d.x) * halfW * scale.x;
        d.y = std::tan(glm::radians(a)) * d.x;
    } else {
        const float a = ScreenAngle(Up, d);
        d.y = Sign(d.y) * halfH * scale.y;
        d.x = -std::tan(glm::radians(a)) * d.y;
    }
    return c + d;
}

void TargetIndicator::targetOutOfSight(bool oos, glm::vec3 indicatorPosition) {
    fw::Image* marker = targetIndicatorImage.Get();
    fw::Image* arrow = offScreenTargetIndicator.Get();
    if (oos) {
        if (arrow && !arrow->gameObject().activeSelf()) arrow->gameObject().SetActive(true);
        if (marker && marker->isActiveAndEnabled()) marker->SetEnabled(false);
        if (arrow) arrow->transform().SetRotation(fw::Euler(rotationOutOfSightTargetindicator(indicatorPosition)));
    } else {
        if (arrow && arrow->gameObject().activeSelf()) arrow->gameObject().SetActive(false);
        if (marker && !marker->isActiveAndEnabled()) marker->SetEnabled(true);
    }
}

glm::vec3 TargetIndicator::rotationOutOfSightTargetindicator(glm::vec3 indicatorPosition) const {
    const glm::vec3 c = Centre();
    // The border point lies on the target's own line from the centre, so its angle serves for the
    // arrow: 0 at the middle of the top, 90 at the left, -90 at the right.
    return {0.0f, 0.0f, ScreenAngle(Up, indicatorPosition - c)};
}
