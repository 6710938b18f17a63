#include "core/LevelDifficulty.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/LevelManager.h"

FW_REGISTER_COMPONENT(LevelDifficulty)

float LevelDifficulty::ScaleAt(int32_t level) const {
    if (level < fromLevel) return 1.0f;
    // In doubles: a stored level far out of range stays a finite factor, and the cap holds it.
    const double grown = 1.0 + double(growthPerLevel) * (double(level) - double(fromLevel) + 1.0);
    return float(std::clamp(grown, 1.0, std::max(1.0, double(maxScale))));
}

float LevelDifficulty::Scale() {
    const LevelDifficulty* difficulty = Instance();
    return difficulty ? difficulty->ScaleAt(LevelManager::StoredLevelNumber()) : 1.0f;
}

int32_t LevelDifficulty::Scaled(int32_t amount) {
    const double scaled = std::round(double(amount) * double(Scale()));
    return static_cast<int32_t>(std::clamp(scaled, double(INT32_MIN), double(INT32_MAX)));
}
