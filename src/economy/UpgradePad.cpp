#include "economy/UpgradePad.h"

#include <fmt/format.h>

#include "economy/MoneyManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace UpgradePad {

void ShowContent(fw::Text* contentText, fw::Text* levelText, fw::Text* moneyText, const std::string& title,
                 int32_t level, int32_t upgradeMoney, bool isUpgradable) {
    if (contentText) contentText->text = isUpgradable ? title : "MAX";
    if (levelText) levelText->text = fmt::format("LEVEL {0}", level);
    if (moneyText) moneyText->text = isUpgradable ? fmt::format("${0}", upgradeMoney) : "MAX";
}

void PayInstalment(glm::vec3 padPosition, int32_t amount, fw::ParticleSystem* vfx) {
    if (MoneyManager* wallet = MoneyManager::Instance())
        wallet->OnMoneyAction(padPosition, true, -static_cast<float>(amount), false);
    if (vfx) vfx->Emit(BurstParticles);
}

void SinkVfx(fw::ParticleSystem* vfx) {
    if (vfx) fw::Tweens::LocalMoveAxis(vfx->transform(), 1, -5.0f, 2.0f);
}

}  // namespace UpgradePad
