#pragma once
// Switches the HUD's panels through one play of a level: the start screen until the game starts, the
// in-game HUD and the input area during play, the win or lose screen at the end. It also shows the
// level number, what the level earned on the win screen (the money the kills paid and the enemies
// stopped in play) and, for the turret, the aim overlay. It lives on the HUD canvas.
//
// The panels start as the scene sets them (start screen shown, the rest hidden). Nothing here hides an
// end screen again: the reload the end screens' controls ask for starts from the scene's states.
//
// The joystick's look (a CanvasGroup over its base and knob) shows only while the finger steers with
// it: not while the turret aims, nor during the opening walk, where a held finger walks the player
// along the fence line (whoever follows the walk reports it with SetOpeningWalk). Its touch area stays
// live throughout, because the aim and the walk are read from the same touches.

#include "platform/event/Subscriptions.h"
#include "platform/object/Singleton.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

class UIManager : public fw::Singleton<UIManager> {
public:
    fw::Ref<fw::GameObject> startPanel;
    fw::Ref<fw::GameObject> winPanel;
    fw::Ref<fw::GameObject> losePanel;
    fw::Ref<fw::GameObject> mainPanel;
    fw::Ref<fw::Text> levelText;
    fw::Ref<fw::GameObject> inputPanel;
    fw::Ref<fw::GameObject> aimPanel;
    fw::Ref<fw::CanvasGroup> joystickLook;  // optional: a scene without one always shows its joystick
    fw::Ref<fw::Text> winMoneyText;    // what the level's kills paid
    fw::Ref<fw::Text> winEnemiesText;  // how many enemies were stopped

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("startPanel", &UIManager::startPanel).Required()
            .Field("winPanel", &UIManager::winPanel).Required()
            .Field("losePanel", &UIManager::losePanel).Required()
            .Field("mainPanel", &UIManager::mainPanel).Required()
            .Field("levelText", &UIManager::levelText).Required()
            .Field("inputPanel", &UIManager::inputPanel).Required()
            .Field("aimPanel", &UIManager::aimPanel).Required()
            .Field("joystickLook", &UIManager::joystickLook)
            .Field("winMoneyText", &UIManager::winMoneyText)
            .Field("winEnemiesText", &UIManager::winEnemiesText);
    }

    void OnEnable() override;
    void OnDisable() override;

    // Called by the turret when the player mans it and leaves it.
    void SetAimVisibility(bool state);
    // Whether the opening walk is under way.
    void SetOpeningWalk(bool walking);

    // handlers of the lifecycle events
    void OnGameStart();
    void OnGameWin();
    void OnGameLose();
    void OnEnemyStopped(int32_t pay);

private:
    fw::Subscriptions _subscriptions;
    // The level's takings, counted from the start to the end of play.
    int32_t _enemiesStopped = 0;
    int32_t _moneyEarned = 0;
    void ShowWinPanel();
    void ShowLosePanel();
    void HideStartPanel();
    void ShowMainPanel();
    void HideMainPanel();
    void UpdateLevelText();
    void EnableInput();
    void DisableInput();
    void ShowJoystickWhereItSteers();

    bool _aiming = false;
    bool _openingWalk = false;
};
