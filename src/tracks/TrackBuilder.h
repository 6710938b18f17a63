#pragma once
// Builds the track of a runner level as the level loads, standing in for the level designer who runs
// the generator ahead of play: when it wakes it runs the generator on its object, a
// MultiplePathGenerator's GenerateMultiPath or a single segment's GeneratePath (AutoPathGenerator,
// AutoZigZagPathGenerator). The track then differs with the run's seed.

#include "platform/object/Component.h"

class TrackBuilder : public fw::Behaviour {
public:
    void Awake() override;
};
