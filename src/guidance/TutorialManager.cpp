/*
 * Moves one panel through the instructions as static events arrive between OnEnable and OnDisable.
 * The stored keys are the only record of progress: each handler that shows a step checks that
 * step's key first.
 */
#include "guidance/TutorialManager.h"

#include "core/GameManager.h"
#include "input/InputBase.h"
#include "platform/prefs/PlayerPrefs.h"
#include "resources/Carrier.h"

using Main::Scripts::GamePlay::SourceSystem::Carrier;

FW_REGISTER_COMPONENT(TutorialManager)

namespace {
// Only a key's presence is ever read; the value is a marker.
constexpr const char* Done = "DONE";
}  // namespace

void TutorialManager::OnEnable() {
    _subscriptions.Add(GameManager::OnGameStart, this, &TutorialManager::ExecuteTutorial_1);
    _subscriptions.Add(InputBase::OnInputPressed, this, &TutorialManager::ValidateTutorial_1_Hide);
    _subscriptions.Add(InputBase::OnInputReleased, this, &TutorialManager::ValidateTutorial_1_Show);
    _subscriptions.Add(Carrier::OnWireSurround, this, &TutorialManager::ExecuteTutorial_2);
    _subscriptions.Add(Carrier::OnMineCollect, this, &TutorialManager::ExecuteTutorial_3);
    _subscriptions.Add(Carrier::OnBringSourceToFactorie, this, &TutorialManager::CompleteTutorial);
}

void TutorialManager::OnDisable() { _subscriptions.Clear(); }

// Showing the first step does not store its key, so it returns at each game start until a wire
// surround completes it.
void TutorialManager::ExecuteTutorial_1() {
    if (fw::PlayerPrefs::HasKey(TutorialKey1)) return;
    Show("HOLD TO SURROUND with WIRE");
}

void TutorialManager::ValidateTutorial_1_Hide() {
    // Once the first key is stored, presses and releases leave the panel alone, and the later
    // instructions stay up under a moving finger.
    if (fw::PlayerPrefs::HasKey(TutorialKey1)) return;
    panel->SetActive(false);
}

void TutorialManager::ValidateTutorial_1_Show() {
    if (fw::PlayerPrefs::HasKey(TutorialKey1)) return;
    panel->SetActive(true);
}

void TutorialManager::CompleteTutorial_1() { fw::PlayerPrefs::SetString(TutorialKey1, Done); }

void TutorialManager::ExecuteTutorial_2() {
    if (fw::PlayerPrefs::HasKey(TutorialKey2)) return;
    CompleteTutorial_1();
    // Stored on showing, not on mining: a player who quits now will not see this step again.
    fw::PlayerPrefs::SetString(TutorialKey2, Done);
    Show("MINE TO COLLECT SOURCES");
}

void TutorialManager::ExecuteTutorial_3() {
    if (fw::PlayerPrefs::HasKey(TutorialKey3)) return;
    fw::PlayerPrefs::SetString(TutorialKey3, Done);
    Show("BRING SOURCES TO FACTORIE");
}

// Runs on every delivery and needs no key, since hiding a hidden panel changes nothing.
void TutorialManager::CompleteTutorial() { panel->SetActive(false); }

void TutorialManager::Show(const char* text) {
    panel->SetActive(true);
    content->text = text;
}
