#pragma once
// Builds the track of a runner level as the level loads: calls GenerateMultiPath of the
// MultiplePathGenerator on its object when it wakes, standing in for the level designer who runs the
// generator ahead of play. The track then differs with the run's seed.

#include "platform/object/Component.h"

class TrackBuilder : public fw::Behaviour {
public:
    void Awake() override;
};
