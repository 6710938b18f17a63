/*
 * Registers TransformMove as a component and does nothing else.
 */
#include "movement/TransformMove.h"

#include "platform/object/TypeRegistry.h"

FW_REGISTER_COMPONENT(TransformMove)
