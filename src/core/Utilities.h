#pragma once

#include "platform/object/Component.h"

// Placed in scenes; it needs nothing beyond existing.
class Utilities : public fw::Behaviour {};
