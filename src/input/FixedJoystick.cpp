/*
 * Registers the variant that takes over Joystick's behaviour unchanged.
 */
#include "input/FixedJoystick.h"

FW_REGISTER_COMPONENT(FixedJoystick)
