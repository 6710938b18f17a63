#pragma once
// A render header that reaches up into the UI: the layering check must refuse it.
#include "platform/ui/Panel.h"
