#pragma once
// Keeps a UI element placed in the world turned exactly as the main camera is (not toward the
// camera's position), so it always reads flat on the screen.

#include "platform/object/Component.h"

class WorldSpaceBilboard : public fw::Behaviour {
public:
    // After every per-frame update, so the camera has already moved this frame.
    void LateUpdate() override;
};
