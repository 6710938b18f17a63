#pragma once
// The small enumerations shared across the game. Files name the values as listed here.

#include <cstdint>

#include "platform/object/TypeRegistry.h"

// The resource kinds: three ores that mines yield, three wire spools that factories make from them.
enum class SourceTypes : int32_t {
    Bronze = 0,
    Silver = 1,
    Platinum = 2,
    BronzeWire = 3,
    SilverWire = 4,
    PlatinumWire = 5,
};
FW_ENUM(SourceTypes, Bronze, Silver, Platinum, BronzeWire, SilverWire, PlatinumWire)

// Whether a factory storage receives items or hands them out.
enum class StorageType : int32_t { Input = 0, Output = 1 };
FW_ENUM(StorageType, Input, Output)

// What dealt a blow to an enemy.
enum class Effector : int32_t { Wire = 0, Player = 1, Turret = 2 };
FW_ENUM(Effector, Wire, Player, Turret)

// Declared for enemy kinds; nothing reads it.
enum class EnemyType : int32_t { Default = 0 };
FW_ENUM(EnemyType, Default)
