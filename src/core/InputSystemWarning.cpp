/*
 * Registers an empty component type; it adds no behaviour of its own.
 */
#include "core/InputSystemWarning.h"

#include "platform/object/TypeRegistry.h"

FW_REGISTER_COMPONENT(InputSystemWarning)
