/*
 * Awake fills the label and icon from the factory's current record; nothing here refreshes them
 * afterwards, so a later change of record shows only if ValidateContent is called again.
 */
#include "resources/FactorieOutput.h"

#include <fmt/format.h>

#include "resources/Factorie.h"

namespace Main::Scripts::GamePlay::FactorieSystem {

FW_REGISTER_COMPONENT(FactorieOutput)

void FactorieOutput::Awake() {
    ValidateContent();
}

void FactorieOutput::ValidateContent() {
    const FactorieData* data = factorie->Data();
    if (capacityText) capacityText->text = fmt::format("{0} / {1}", outputStorage.size(), data->capacity);
    if (outputSourceSprite && data->outputSource) outputSourceSprite->sprite = data->outputSource->sprite;
}

}  // namespace Main::Scripts::GamePlay::FactorieSystem
