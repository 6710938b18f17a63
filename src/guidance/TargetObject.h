#pragma once
// Puts an enemy-style indicator on its own object when it is created, through the nearest
// IndicationManager above it, or else the one on the scene object named "World".

#include "platform/object/Component.h"

class TargetObject : public fw::Behaviour {
public:
    void Awake() override;
};
