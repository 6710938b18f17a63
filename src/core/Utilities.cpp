/*
 * Registers an empty component type, which holds no state or helpers.
 */
#include "core/Utilities.h"

#include "platform/object/TypeRegistry.h"

FW_REGISTER_COMPONENT(Utilities)
