/*
 * Registers CapacityData as an asset type; its fields are described in the header.
 */
#include "core/CapacityData.h"

FW_REGISTER_ASSET(CapacityData)
