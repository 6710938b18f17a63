#pragma once

#include "platform/object/Component.h"

// Placed in scenes; it needs nothing beyond existing.
class PlatformSwitcher : public fw::Behaviour {};
