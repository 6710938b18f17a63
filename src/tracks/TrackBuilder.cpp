/*
 * Hands track generation to the generator on the same object once, on waking; without one it logs
 * an error and builds nothing.
 */
#include "tracks/TrackBuilder.h"

#include "platform/log/Log.h"
#include "platform/object/TypeRegistry.h"
#include "tracks/MultiplePathGenerator.h"

FW_REGISTER_COMPONENT(TrackBuilder)

void TrackBuilder::Awake() {
    auto* generator = GetComponent<MultiplePathGenerator>();
    if (!generator) {
        fw::Log::Error("TrackBuilder on '{}': there is no MultiplePathGenerator on this object", gameObject().name);
        return;
    }
    generator->GenerateMultiPath();
}
