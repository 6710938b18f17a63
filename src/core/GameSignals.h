#pragma once
// The two upgrade broadcasts. Only the events are used; nothing looks the instance up, so a scene may
// leave the component out.

#include <cstdint>

#include "platform/event/Event.h"
#include "platform/object/Singleton.h"

class GameSignals : public fw::Singleton<GameSignals> {
public:
    // The factory level reached (2 or 3), after the factory switched to its new data.
    static inline fw::Event<int32_t> OnUpgradeGame;
    // The carry-capacity level reached, after the capacity pad switched to its new data.
    static inline fw::Event<int32_t> OnUpgradeCapacity;
};
