/*
 * Registers an empty component type, which overrides no callback of its base.
 */
#include "core/PlatformSwitcher.h"

#include "platform/object/TypeRegistry.h"

FW_REGISTER_COMPONENT(PlatformSwitcher)
