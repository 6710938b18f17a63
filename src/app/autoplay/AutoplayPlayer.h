#pragma once
// Plays a level without a person: it watches the scene after each frame and acts as a player would.
// For now it knows the start screen: one frame after the scene comes up it presses the control bound
// to GameManager.StartGame.

#include <cstdint>

class AutoplayPlayer {
public:
    // Called after every frame.
    void AfterFrame();

    bool pressedStart() const { return _pressedStart; }

private:
    bool _pressedStart = false;
};
