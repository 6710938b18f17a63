#pragma once
// The level's music and the sounds of its end: one loop under the start screen, another under play,
// and under the win or the loss the music ducks while their sound plays. It applies the player's sound
// switch as the level comes up. It lives on the managers' object.

#include "platform/audio/SoundRef.h"
#include "platform/event/Subscriptions.h"
#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

class GameAudio : public fw::Behaviour {
public:
    fw::SoundRef startMusic{"sounds/music_start.json"};
    fw::SoundRef playMusic{"sounds/music_play.json"};
    fw::SoundRef winSound{"sounds/win.json"};
    fw::SoundRef loseSound{"sounds/lose.json"};
    float duckVolume = 0.25f;   // of the music under the end of a level
    float duckSeconds = 0.4f;   // to get there

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("startMusic", &GameAudio::startMusic)
            .Field("playMusic", &GameAudio::playMusic)
            .Field("winSound", &GameAudio::winSound)
            .Field("loseSound", &GameAudio::loseSound)
            .Field("duckVolume", &GameAudio::duckVolume)
            .Field("duckSeconds", &GameAudio::duckSeconds);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // handlers of the lifecycle events
    void OnGameStart();
    void OnGameWin();
    void OnGameLose();

private:
    void EndOfLevel(const fw::SoundRef& sound);
    fw::Subscriptions _subscriptions;
};
