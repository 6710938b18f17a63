/*
 * Registers the component type; its single reference is described in the header.
 */
#include "core/UIState.h"

FW_REGISTER_COMPONENT(UIState)
