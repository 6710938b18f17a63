#pragma once
// The two upgrade broadcasts, and the one of an enemy stopped. Only the events are used; nothing looks
// the instance up, so a scene may leave the component out.

#include <cstdint>

#include "platform/event/Event.h"
#include "platform/object/Singleton.h"

class GameSignals : public fw::Singleton<GameSignals> {
public:
    // The factory level reached (2 or 3), after the factory switched to its new data.
    static inline fw::Event<int32_t> OnUpgradeGame;
    // The carry-capacity level reached, after the capacity pad switched to its new data.
    static inline fw::Event<int32_t> OnUpgradeCapacity;
    // An enemy died (a fence, a swing or a bullet), with the money its death pays; the win screen
    // adds them up.
    static inline fw::Event<int32_t> OnEnemyStopped;
};
