/*
 * Registers the component; its events are static and need no instance.
 */
#include "core/GameSignals.h"

#include "platform/object/TypeRegistry.h"

FW_REGISTER_COMPONENT(GameSignals)
