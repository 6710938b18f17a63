#pragma once
// Owner of the three lifecycle events. The start control of the start screen calls StartGame; the wave
// manager and the player raise win and lose directly where they are decided.

#include "platform/event/Event.h"
#include "platform/object/Singleton.h"

class GameManager : public fw::Singleton<GameManager> {
public:
    static inline fw::Event<> OnGameStart;
    static inline fw::Event<> OnGameWin;
    static inline fw::Event<> OnGameLose;

    void Awake() override;

    void StartGame();
    void WinGame();
    void LoseGame();
};
