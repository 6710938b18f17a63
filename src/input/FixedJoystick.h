#pragma once
// The joystick whose base stays where the designer placed it.

#include "input/Joystick.h"

class FixedJoystick : public Joystick {};
