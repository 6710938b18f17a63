#pragma once
// What the two upgrade pads share: their labels, and the payment that takes the price in four quarters,
// one every 0.25 s, each shown by a flying label and a burst of the pad's particles.

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

namespace fw {
class ParticleSystem;
class Text;
}  // namespace fw

namespace UpgradePad {

// Seconds between two instalments; the upgrade follows the fourth after the same wait.
constexpr float InstalmentInterval = 0.25f;
constexpr int32_t Instalments = 4;
// Particles thrown out per instalment.
constexpr int32_t BurstParticles = 14;

// The labels of a pad whose record is at `level`, costs `upgradeMoney` and is `isUpgradable`.
void ShowContent(fw::Text* contentText, fw::Text* levelText, fw::Text* moneyText, const std::string& title,
                 int32_t level, int32_t upgradeMoney, bool isUpgradable);
// One instalment of `amount` paid at `padPosition`: the wallet's label and the pad's burst.
void PayInstalment(glm::vec3 padPosition, int32_t amount, fw::ParticleSystem* vfx);
// The particles of a pad that offers nothing more sink out of sight.
void SinkVfx(fw::ParticleSystem* vfx);

}  // namespace UpgradePad
