#pragma once
// The UI may include render, but no game folder.
#include "core/Rules.h"
#include "platform/render/Widget.h"
