#pragma once
// Plays a level without a person, through the touch screen only: after each frame it looks at what a
// player sees (the controls on the screen, the HUD, where the visible objects stand) and moves one
// scripted finger. It never calls gameplay code. Its choices depend only on what it sees and its seed.
//
// The idle player presses START and nothing else.

#include <cstdint>
#include <string>

class AutoplayPlayer {
public:
    AutoplayPlayer(bool idle, uint32_t seed);

    // Called after every frame.
    void AfterFrame();
    // wave, health, money, stack, broken fences, and what the player has done so far
    std::string StatusLine() const;

    bool pressedStart() const { return _pressedStart; }

private:
    bool _idle;
    uint32_t _seed;
    bool _pressedStart = false;
    bool _tapping = false;
};
