/*
 * Registers FactorieData as an asset type; its fields are described in the header.
 */
#include "core/FactorieData.h"

FW_REGISTER_ASSET(FactorieData)
