#pragma once
// The machine's work: takes the oldest ore of the input storage, flies it into the active model, swaps
// it for a spool at the animation's change frame and sends the spool to the output storage. One item
// at a time; it looks for work every half second and chains the next item as soon as one is done.

#include "platform/audio/SoundRef.h"
#include "platform/event/Subscriptions.h"
#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "resources/FactorieModel.h"
#include "resources/FactorieStorage.h"
#include "resources/Source.h"

class Factorie;

class FactorieProcessor : public fw::Behaviour {
public:
    using FactorieStorage = Main::Scripts::GamePlay::FactorieSystem::FactorieStorage;
    using Source = Main::Scripts::GamePlay::SourceSystem::Source;

    fw::Ref<Factorie> factorie;        // Data and ActiveModel are read afresh at every step
    fw::Ref<FactorieStorage> storage;  // the input side
    fw::Ref<FactorieStorage> output;

    void Start() override;

    fw::SoundRef spoolSound{"sounds/spool_out.json"};  // a spool coming out of the machine

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("factorie", &FactorieProcessor::factorie).Required()
            .Field("storage", &FactorieProcessor::storage).Required()
            .Field("output", &FactorieProcessor::output).Required()
            .Field("spoolSound", &FactorieProcessor::spoolSound);
    }

private:
    fw::Routine CheckProcessor();
    void StartProcess();
    void OnSourceChange();
    void OnCompleteProcess();
    FactorieModel* ActiveModel() const;

    // The model events of the item in work. Kept while the machine is disabled: the item in work
    // still finishes.
    fw::Subscriptions _subscriptions;
    fw::Ref<Source> _inputSource;   // the ore being processed
    fw::Ref<Source> _outputSource;  // the spool while it is still inside the machine
    bool _onProcess = false;
    // The model whose events this item listens to. A factory upgrade during the flight in swaps the
    // active model; the item then moves on to the new one, so that the model it waits for is the one
    // that plays.
    fw::Ref<FactorieModel> _processModel;
};
