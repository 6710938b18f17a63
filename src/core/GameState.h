#pragma once

#include <cstdint>

enum class GameState : int32_t {
    None = 0,     // before the start event
    OnStart = 1,  // the level is being played
    OnLose = 2,   // the lose event has been raised
    OnWin = 3,    // the win event has been raised
};
