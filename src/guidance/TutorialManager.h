#pragma once
// The three first-time instructions in one panel: lay the wire, mine, bring ore to a factory. Each step
// shows once in the life of the installation; its key in the store marks it. The steps move on
// gameplay events only. The deposits and factories read steps 2 and 3's keys for their own hints in
// their handlers of the same events, so they come before this manager in the scene: handlers run in
// the order the components were enabled, and a hint is switched on only if its handler runs first.

#include "platform/event/Subscriptions.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/Text.h"

class TutorialManager : public fw::Behaviour {
public:
    fw::Ref<fw::GameObject> panel;
    fw::Ref<fw::Text> content;
    static constexpr const char* TutorialKey1 = "tutorialKey_1";
    static constexpr const char* TutorialKey2 = "tutorialKey_2";
    static constexpr const char* TutorialKey3 = "tutorialKey_3";

    void OnEnable() override;
    void OnDisable() override;

    // Handler of GameManager::OnGameStart.
    void ExecuteTutorial_1();
    // Handlers of InputBase::OnInputPressed and OnInputReleased.
    void ValidateTutorial_1_Hide();
    void ValidateTutorial_1_Show();
    void CompleteTutorial_1();
    // Handler of PlayerController::OnWireSurround.
    void ExecuteTutorial_2();
    // Handler of PlayerController::OnMineCollect.
    void ExecuteTutorial_3();
    // Handler of PlayerController::OnBringSourceToFactorie.
    void CompleteTutorial();

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("panel", &TutorialManager::panel).Required().Field("content", &TutorialManager::content).Required();
    }

private:
    void Show(const char* text);
    fw::Subscriptions _subscriptions;
};
