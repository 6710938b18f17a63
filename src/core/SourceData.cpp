/*
 * Registers the resource record as an asset type, not a component.
 */
#include "core/SourceData.h"

FW_REGISTER_ASSET(SourceData)
