#include "core/DataContainer.h"

FW_REGISTER_COMPONENT(DataContainer)
