#pragma once
// What the two upgrade pads share: their labels, and the payment that takes the price in four quarters,
// one every 0.25 s, each shown by a flying label and a burst of the pad's particles, while the pad's
// ring fills over the payment's second, so that a purchase is seen happening.

#include <cstdint>
#include <string>

#include "platform/audio/SoundRef.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"

namespace fw {
class Collider;
class Image;
class ParticleSystem;
class Text;
class Transform;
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
// Whether `other` entering a pad starts its payment: it is the player, the pad is not paying already,
// its record offers an upgrade and the wallet holds the price. Checked on entry only.
bool ShouldStart(const fw::Collider& other, bool canUpgrade, bool isUpgradable, int32_t price);
// The payment: a quarter of `price` (rounded toward zero, taken once) at a time, four times, each from
// the pad's position with a burst of its particles and `instalmentSound`, 0.25 s apart; ends 0.25 s after
// the last. The `ring` (a radially filled image; none: no ring) fills evenly from empty over the payment
// and is empty again when it ends.
fw::Routine PayInstalments(fw::Ref<fw::Transform> pad, int32_t price, fw::Ref<fw::ParticleSystem> vfx,
                           fw::SoundRef instalmentSound, fw::Ref<fw::Image> ring);
// The particles of a pad that offers nothing more sink out of sight.
void SinkVfx(fw::ParticleSystem* vfx);

}  // namespace UpgradePad
