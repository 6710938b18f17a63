#include "input/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransformUtility.h"

FW_REGISTER_COMPONENT(Joystick)

namespace {

// Below this the finger is on the background's centre and has no direction.
constexpr float MinimumMagnitude = 0.00001f;
// Snapping splits the circle into eight sectors of 45 degrees around the axes and diagonals.
constexpr float HorizontalDeadCone = 22.5f;
constexpr float VerticalConeLow = 67.5f;
constexpr float VerticalConeHigh = 112.5f;

}  // namespace

float Joystick::Horizontal() const {
    return snapX ? SnapFloat(input.x, ::AxisOptions::Horizontal) : input.x;
}

float Joystick::Vertical() const {
    return snapY ? SnapFloat(input.y, ::AxisOptions::Vertical) : input.y;
}

void Joystick::SetHandleRange(float value) { handleRange = std::abs(value); }

void Joystick::SetDeadZone(float value) { deadZone = std::abs(value); }

void Joystick::Start() {
    SetHandleRange(handleRange);
    SetDeadZone(deadZone);
    baseRect = GetComponent<fw::RectTransform>();
    canvas = GetComponentInParent<fw::Canvas>();
    if (!canvas) fw::Log::Error("The Joystick is not placed inside a canvas");
    if (!background || !handle) return;
    background->pivot = glm::vec2(0.5f);
    handle->anchorMin = glm::vec2(0.5f);
    handle->anchorMax = glm::vec2(0.5f);
    handle->pivot = glm::vec2(0.5f);
    handle->anchoredPosition = glm::vec2(0.0f);
}

void Joystick::OnPointerDown(fw::PointerEventData& eventData) {
    if (!IsUsable()) return;
    OnDrag(eventData);
    OnInputPressed.Invoke();
}

void Joystick::OnDrag(fw::PointerEventData& eventData) {
    if (!IsUsable()) return;
    // 1. Only a canvas seen through a camera needs one to map the background to the screen.
    cam = canvas->eventCamera();
    // 2-4. The finger's offset from the background's centre, in background radii.
    const glm::vec2 position(fw::RectTransformUtility::WorldToScreenPoint(cam.Get(), background->position()));
    const glm::vec2 radius = background->rect().size() / 2.0f;
    input = (eventData.position - position) / (radius * canvas->scaleFactor());
    // 5. Axis restriction.
    if (axisOptions == ::AxisOptions::Horizontal) input.y = 0.0f;
    else if (axisOptions == ::AxisOptions::Vertical) input.x = 0.0f;
    // 6-7. The variants reshape the input (dead zone, a following base) from its length and direction.
    const float magnitude = glm::length(input);
    const glm::vec2 normalised = magnitude > MinimumMagnitude ? input / magnitude : glm::vec2(0.0f);
    HandleInput(magnitude, normalised, radius, cam.Get());
    // 8. The knob shows the input as HandleInput left it.
    handle->anchoredPosition = input * radius * handleRange;
    OnInputDrag.Invoke(Direction());
}

void Joystick::OnPointerUp(fw::PointerEventData&) {
    if (!IsUsable()) return;
    input = glm::vec2(0.0f);
    handle->anchoredPosition = glm::vec2(0.0f);
    OnInputReleased.Invoke();
}

void Joystick::HandleInput(float magnitude, glm::vec2 normalised, glm::vec2, fw::Camera*) {
    if (magnitude > deadZone) {
        if (magnitude > 1.0f) input = normalised;
    } else {
        input = glm::vec2(0.0f);
    }
}

glm::vec2 Joystick::ScreenPointToAnchoredPosition(glm::vec2 screenPosition) const {
    glm::vec2 localPoint;
    if (!baseRect ||
        !fw::RectTransformUtility::ScreenPointToLocalPointInRectangle(*baseRect, screenPosition, cam.Get(), localPoint))
        return glm::vec2(0.0f);
    // Local points are measured from the pivot, anchored positions from the background's anchor point.
    const glm::vec2 size = baseRect->rect().size();
    const glm::vec2 pivotOffset = baseRect->pivot * size;
    return localPoint - background->anchorMax * size + pivotOffset;
}

float Joystick::SnapFloat(float value, ::AxisOptions snapAxis) const {
    if (value == 0.0f) return 0.0f;
    const float sign = value > 0.0f ? 1.0f : -1.0f;
    if (axisOptions != ::AxisOptions::Both) return sign;
    // The unsigned angle from straight up decides the sector, so both outputs agree on one of eight.
    const float length = glm::length(input);
    const float angle =
        length < 1e-15f ? 0.0f : glm::degrees(std::acos(std::clamp(input.y / length, -1.0f, 1.0f)));
    if (snapAxis == ::AxisOptions::Horizontal)
        return angle < HorizontalDeadCone || angle > 180.0f - HorizontalDeadCone ? 0.0f : sign;
    return angle > VerticalConeLow && angle < VerticalConeHigh ? 0.0f : sign;
}

bool Joystick::IsUsable() const { return canvas && background && handle; }

void Joystick::SetBackgroundVisible(bool visible) {
    if (background) background->gameObject().SetActive(visible);
}
