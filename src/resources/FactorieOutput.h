#pragma once
// The display panel of a factory's output side: label and icon, set once when it is created.

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class Factorie;

namespace Main::Scripts::GamePlay::FactorieSystem {

class FactorieOutput : public fw::Behaviour {
public:
    fw::Ref<Factorie> factorie;
    std::vector<fw::Ref<fw::Transform>> outputPoints;  // placed by the designer; the game does not read them
    fw::Ref<fw::Text> capacityText;
    fw::Ref<fw::Image> outputSourceSprite;
    std::vector<fw::Ref<fw::GameObject>> outputStorage;  // never filled: the label always counts 0

    void Awake() override;

    void ValidateContent();

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("factorie", &FactorieOutput::factorie).Required()
            .Field("outputPoints", &FactorieOutput::outputPoints)
            .Field("capacityText", &FactorieOutput::capacityText)
            .Field("outputSourceSprite", &FactorieOutput::outputSourceSprite);
    }
};

}  // namespace Main::Scripts::GamePlay::FactorieSystem
