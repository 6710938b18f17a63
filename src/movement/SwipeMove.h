#pragma once
// A mover of the MoveBase family that adds nothing: without a per-frame update of its own it never
// moves. Scenes may carry it as a placeholder mover.

#include "movement/MoveBase.h"

class SwipeMove : public MoveBase {};
