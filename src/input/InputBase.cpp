/*
 * Registers the component; its events are static, shared by all sources.
 */
#include "input/InputBase.h"

FW_REGISTER_COMPONENT(InputBase)
