#include "core/GameAudio.h"

#include "core/GameManager.h"
#include "core/SoundSwitch.h"
#include "platform/audio/Audio.h"

FW_REGISTER_COMPONENT(GameAudio)

void GameAudio::Awake() {
    SoundSwitch::Apply();
    // A level reloaded after its end comes up with the music at full volume again.
    fw::Audio::SetBusVolume(fw::SoundBus::Music, 1.0f);
    // Rendered now, with the scene, rather than in the frame the game starts.
    fw::Audio::Preload(playMusic);
    fw::Audio::PlayMusic(startMusic);
}

void GameAudio::OnEnable() {
    _subscriptions.Add(GameManager::OnGameStart, this, &GameAudio::OnGameStart);
    _subscriptions.Add(GameManager::OnGameWin, this, &GameAudio::OnGameWin);
    _subscriptions.Add(GameManager::OnGameLose, this, &GameAudio::OnGameLose);
}

void GameAudio::OnDisable() { _subscriptions.Clear(); }

void GameAudio::OnDestroy() { fw::Audio::StopMusic(); }

void GameAudio::OnGameStart() { fw::Audio::PlayMusic(playMusic); }

void GameAudio::OnGameWin() { EndOfLevel(winSound); }

void GameAudio::OnGameLose() { EndOfLevel(loseSound); }

void GameAudio::EndOfLevel(const fw::SoundRef& sound) {
    fw::Audio::SetBusVolume(fw::SoundBus::Music, duckVolume, duckSeconds);
    fw::Audio::Play(sound);
}
