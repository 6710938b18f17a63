#pragma once
// An empty component outside the MoveBase family; it moves nothing. Scenes may carry it as a
// placeholder.

#include "platform/object/Component.h"

class TransformMove : public fw::Behaviour {};
