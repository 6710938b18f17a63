/*
 * Registers SwipeMove as a component, with no code beyond that.
 */
#include "movement/SwipeMove.h"

FW_REGISTER_COMPONENT(SwipeMove)
