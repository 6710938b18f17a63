#pragma once
// The on-screen joystick: a knob (handle) dragged inside a round base (background). It takes the UI's
// pointer events on its own rectangle and reports a two-axis steering value of length at most 1 (up to
// the square root of 2 when both axes snap). The variants differ only in where the base sits.
//
// Scene shape: the joystick's object carries a RectTransform and a raycast-target graphic (the touch
// area) inside a canvas; `background` is that object or a child of it, `handle` a child of the
// background. Units: canvas units for sizes and anchored positions, pixels for pointer positions.

#include <cstdint>

#include <glm/glm.hpp>

#include "input/InputBase.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace fw {
class Camera;
class Canvas;
}  // namespace fw

enum class AxisOptions : int32_t { Both = 0, Horizontal = 1, Vertical = 2 };
FW_ENUM(AxisOptions, Both, Horizontal, Vertical)

class Joystick : public InputBase,
                 public fw::IPointerDownHandler,
                 public fw::IDragHandler,
                 public fw::IPointerUpHandler {
public:
    float handleRange = 1.0f;  // knob travel, in background radii
    float deadZone = 0.0f;     // input magnitude at or below which the input reads zero
    ::AxisOptions axisOptions = ::AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    fw::Ref<fw::RectTransform> background;
    fw::Ref<fw::RectTransform> handle;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("handleRange", &Joystick::handleRange)
            .Field("deadZone", &Joystick::deadZone)
            .Field("axisOptions", &Joystick::axisOptions)
            .Field("snapX", &Joystick::snapX)
            .Field("snapY", &Joystick::snapY)
            .Field("background", &Joystick::background).Required()
            .Field("handle", &Joystick::handle).Required();
    }

    // outputs
    float Horizontal() const;
    float Vertical() const;
    glm::vec2 Direction() const { return {Horizontal(), Vertical()}; }

    // properties
    float HandleRange() const { return handleRange; }
    void SetHandleRange(float value);
    float DeadZone() const { return deadZone; }
    void SetDeadZone(float value);
    ::AxisOptions AxisOptions() const { return axisOptions; }
    void SetAxisOptions(::AxisOptions value) { axisOptions = value; }
    void SetSnapX(bool value) { snapX = value; }
    void SetSnapY(bool value) { snapY = value; }

    // The first-frame set-up: finds the joystick's rectangle and canvas and centres the knob.
    void Start() override;

    // pointer handlers
    void OnPointerDown(fw::PointerEventData& eventData) override;
    void OnDrag(fw::PointerEventData& eventData) final;
    void OnPointerUp(fw::PointerEventData& eventData) override;

protected:
    // Turns the raw input into the reported one; `input` is what the knob then shows. `radius` is the
    // background's half size in canvas units.
    virtual void HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius, fw::Camera* cam);
    // Where to put the background (its anchored position) so that it sits under a screen point.
    glm::vec2 ScreenPointToAnchoredPosition(glm::vec2 screenPosition) const;

    // Outside a canvas (or before the first frame) there is no scale to read the finger with, and
    // without its background or knob there is nothing to steer; the pointer handlers then do nothing.
    bool IsUsable() const;
    // Shows or hides the base with its knob, for the variants that show it only while touched.
    void SetBackgroundVisible(bool visible);

private:
    float SnapFloat(float value, ::AxisOptions snapAxis) const;

    fw::Ref<fw::RectTransform> baseRect;
    fw::Ref<fw::Canvas> canvas;
    fw::Ref<fw::Camera> cam;  // the camera of the last drag; none for an overlay canvas
    glm::vec2 input{0.0f};    // the raw input in background radii, as HandleInput left it
};
