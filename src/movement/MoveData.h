#pragma once
// The speeds and switches of a mover. A plain record: each mover embeds its own copy, set by the
// designer, so two characters can walk differently with the same code.

#include "platform/object/TypeRegistry.h"

struct MoveData {
    float horizontalMovementSpeed = 1.0f;  // world units per second per unit of the sideways input
    float verticalMovementSpeed = 15.0f;   // world units per second per unit of the forward input
    float rotationSpeed = 10.0f;           // turn rate factor per second
    bool constantForward = false;          // moves without a held finger
    bool useRotation = false;              // turns the character toward where it walks

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("horizontalMovementSpeed", &MoveData::horizontalMovementSpeed)
            .Field("verticalMovementSpeed", &MoveData::verticalMovementSpeed)
            .Field("rotationSpeed", &MoveData::rotationSpeed)
            .Field("constantForward", &MoveData::constantForward)
            .Field("useRotation", &MoveData::useRotation);
    }
};
