#include "tracks/TrackBuilder.h"

#include "platform/log/Log.h"
#include "platform/object/TypeRegistry.h"
#include "tracks/AutoZigZagPathGenerator.h"
#include "tracks/MultiplePathGenerator.h"
#include "tracks/PathGeneratorBase.h"

FW_REGISTER_COMPONENT(TrackBuilder)

void TrackBuilder::Awake() {
    if (auto* multiple = GetComponent<MultiplePathGenerator>()) {
        multiple->GenerateMultiPath();
    } else if (auto* segment = GetComponent<PathGeneratorBase>()) {
        segment->GeneratePath();
    } else if (auto* zigZag = GetComponent<AutoZigZagPathGenerator>()) {
        zigZag->GeneratePath();
    } else {
        fw::Log::Error("TrackBuilder on '{}': there is no track generator on this object (MultiplePathGenerator, "
                       "AutoPathGenerator or AutoZigZagPathGenerator)",
                       gameObject().name);
    }
}
