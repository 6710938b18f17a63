#pragma once
// What the fuzz targets that play the game share: the shipped assets, and a game reset between inputs
// as a fresh process would have it.

#include <stdlib.h>

#include "platform/app/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"

namespace fw::fuzz {

// The scenes an input loads are the shipped ones, wherever the target runs from.
inline void UseShippedAssets() {
    static const bool set = setenv("FW_ASSETS", FW_ASSETS_DIR, 1) == 0;
    (void)set;
}

// Before and after each input's game: no scene, no bodies and no store carry over to the next input.
inline void ResetGame() {
    Engine::Reset();
    Physics::Reset();
    PlayerPrefs::Close();
}

}  // namespace fw::fuzz
