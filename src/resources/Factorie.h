#pragma once
// The hub of one factory: its current level record, its two storages, its processor and the machine
// model of each level. Its upgrade is what moves the whole game to the next tier.

#include <vector>

#include "core/FactorieData.h"
#include "platform/event/Subscriptions.h"
#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"
#include "resources/FactorieInput.h"
#include "resources/FactorieModel.h"
#include "resources/FactorieProcessor.h"
#include "resources/FactorieStorage.h"
#include "resources/FactorieUpgradeLabels.h"


class Factorie : public fw::Behaviour {
public:
    using FactorieInput = Main::Scripts::GamePlay::FactorieSystem::FactorieInput;
    using FactorieStorage = Main::Scripts::GamePlay::FactorieSystem::FactorieStorage;

    fw::Ref<FactorieData> data;  // the current level; starts at the designer's level-1 record
    fw::Ref<FactorieInput> input;
    fw::Ref<FactorieStorage> storage;  // the input side
    fw::Ref<FactorieStorage> output;
    fw::Ref<FactorieUpgradeLabels> upgrade;  // the factory's upgrade pad
    fw::Ref<FactorieProcessor> processor;
    std::vector<fw::Ref<FactorieModel>> models;  // the machine of levels 1, 2 and 3

    // The machine the processor drives.
    fw::Ref<FactorieModel> ActiveModel;

    FactorieData* Data() const { return data.Get(); }
    FactorieStorage* Storage() const { return storage.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // An item handed over by the input volume: stored, and the delivery told to the world.
    void OnReceiveSource(fw::GameObject& source);
    void OnRemoveSource(fw::GameObject& source);
    // Replaces the record without refreshing anything.
    void UpdateData(FactorieData* newData);
    void Upgrade();

    // Handler of Carrier::OnMineCollect.
    void ShowTutorial();
    // Handler of Carrier::OnBringSourceToFactorie.
    void HideTutorial();

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("data", &Factorie::data).Required()
            .Field("input", &Factorie::input)
            .Field("storage", &Factorie::storage).Required()
            .Field("output", &Factorie::output).Required()
            .Field("upgrade", &Factorie::upgrade)
            .Field("processor", &Factorie::processor)
            .Field("models", &Factorie::models).Required();
    }

private:
    fw::Subscriptions _subscriptions;
    void ValidateTutorial();
    fw::Transform* ModelTransform(size_t index) const;
};
