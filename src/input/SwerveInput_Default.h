#pragma once
// Swipe steering for path-following levels: polls the first touch every frame and reports how far it
// moved sideways, in pixels per frame, smoothed towards the latest movement.

#include "input/InputBase.h"

class SwerveInput_Default : public InputBase {
public:
    // How fast the smoothed swipe catches up with the finger: the share of the gap closed per frame is
    // frame time x inputSensitivity (at most all of it).
    float inputSensitivity = 100.0f;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("inputSensitivity", &SwerveInput_Default::inputSensitivity);
    }

    void Update() override;

private:
    float _previousHorizontal = 0.0f;  // the touch's x on the previous frame, pixels
    float _swipeDelta = 0.0f;          // smoothed sideways movement, pixels per frame
};
