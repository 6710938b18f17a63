#pragma once
// Swipe steering for path-following levels: polls the first touch every frame and reports a sideways
// value in [-1, 1] that follows the swipe, at most one unit per second. A swipe of a whole screen
// width in one frame asks for a full 1.

#include "input/InputBase.h"

class SwerveInput_Path : public InputBase {
public:
    void Update() override;

private:
    // Moves the value toward the swipe of this frame as a share of the screen width; returns it.
    float UpdateHorizontalValue();

    float _previousHorizontal = 0.0f;  // the touch's x on the previous frame, pixels
    float _swipeDelta = 0.0f;          // sideways movement this frame, pixels

public:
    float _horizontalValue = 0.0f;  // the reported value, in [-1, 1]
};
