#include "app/autoplay/AutoplaySight.h"

#include <algorithm>
#include <charconv>

#include "core/UIManager.h"
#include "economy/CapacityUpgrade.h"
#include "economy/FactorieUpgrade.h"
#include "economy/MoneyManager.h"
#include "enemies/EnemyController.h"
#include "enemies/WaveManager.h"
#include "platform/object/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "resources/Factorie.h"
#include "resources/FactorieStorage.h"
#include "resources/MineArea.h"
#include "resources/Source.h"
#include "turret/TurretArea.h"
#include "turret/TurretController.h"
#include "wires/WireArea.h"

namespace {

using Main::Scripts::GamePlay::CapacityUpgrade::CapacityUpgrade;
using Main::Scripts::GamePlay::Enemy::EnemyController;
using Main::Scripts::GamePlay::FactorieSystem::FactorieStorage;
using Main::Scripts::GamePlay::MineSystem::MineArea;
using Main::Scripts::GamePlay::Player::PlayerController;
using Main::Scripts::GamePlay::SourceSystem::Source;
using Main::Scripts::GamePlay::WireSystem::WireArea;

// Below this a scaled-away thing (a depleted deposit, a whole fence's badge) is out of sight.
constexpr float VisibleScale = 0.5f;
// Labels sit on world-space canvases of a small scale; one scaled to nothing is gone.
constexpr float ScaledAway = 1e-6f;
// Items within this of a storage's middle lie in it.
constexpr float StorageReach = 1.6f;
// How far round a factory's machine and the turret's gun a walk must keep.
constexpr float MachineReach = 2.2f;
constexpr float GunReach = 0.9f;
// A pad is 2.6 across: a walk past it keeps the player's half-width off its corners.
constexpr float PadReach = 2.4f;

bool Shows(const fw::GameObject* object) { return object && object->activeInHierarchy(); }

// A label as it reads on the screen: nothing when it is hidden or scaled away.
std::string Label(const fw::Ref<fw::Text>& text) {
    const fw::Text* label = text.Get();
    const bool readable = label && label->gameObject().activeInHierarchy() &&
                          label->transform().lossyScale().x > ScaledAway;
    return readable ? label->text : std::string();
}

// The first whole number in a label ("$150", "% 87"), if any.
std::optional<int> NumberIn(const std::string& label) {
    // A sign before the digits is skipped and the parse stops at the first character that is no
    // digit, so "3 / 8" gives 3. A number too large for an int leaves the 0 that value starts
    // with.
    const size_t at = label.find_first_of("0123456789");
    if (at == std::string::npos) return std::nullopt;
    int value = 0;
    std::from_chars(label.data() + at, label.data() + label.size(), value);
    return value;
}

bool ReadsMax(const std::string& label) { return label.find("MAX") != std::string::npos; }

std::optional<int> Price(const fw::Ref<fw::Text>& text) {
    const std::string label = Label(text);
    if (label.empty() || ReadsMax(label)) return std::nullopt;
    return NumberIn(label);
}

PadSight Pad(const fw::Transform& at, const fw::Ref<fw::Text>& moneyText) {
    return PadSight{at.position(), Price(moneyText), ReadsMax(Label(moneyText))};
}

// "3 / 8": whether the first count is below the second.
bool HasRoom(const std::string& label) {
    // Text without a slash, the empty text of a hidden label included, counts as room, as does a
    // side with no number. "7 / 8" has room, "8 / 8" has none.
    const size_t slash = label.find('/');
    if (slash == std::string::npos) return true;
    const std::optional<int> count = NumberIn(label.substr(0, slash));
    const std::optional<int> capacity = NumberIn(label.substr(slash + 1));
    return !count || !capacity || *count < *capacity;
}

float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

bool Carried(const fw::Transform& item, const fw::Transform* socket) {
    // The climb starts at the parent and ends at the root. With a null socket nothing matches, so
    // without a player no item counts as carried.
    for (const fw::Transform* t = item.parent(); t; t = t->parent())
        if (t == socket) return true;
    return false;
}

// Where a point shows on the screen, in pixels: only in front of the drawing camera and inside the
// screen's edges, as a person sees it.
std::optional<glm::vec2> OnScreen(const fw::Camera* view, glm::vec3 at) {
    if (!view) return std::nullopt;
    const glm::vec3 screen = view->WorldToScreenPoint(at);
    const glm::vec2 shows(screen);
    const glm::vec2 size(float(view->pixelWidth()), float(view->pixelHeight()));
    if (screen.z <= 0.0f || glm::any(glm::lessThan(shows, glm::vec2(0.0f))) || glm::any(glm::greaterThan(shows, size)))
        return std::nullopt;
    return shows;
}

// The middle of the control that shows, takes a tap and calls `method` when clicked, if there is one.
std::optional<glm::vec2> ControlCalling(const fw::Scene& scene, const char* method) {
    std::optional<glm::vec2> control;
    for (fw::Button* button : scene.FindObjectsOfType<fw::Button>()) {
        if (!button->isActiveAndEnabled() || !button->interactable || !button->onClick.Calls(method)) continue;
        // Corners 0 and 2 lie opposite each other, so their average is the middle: (100, 50) and
        // (300, 110) give (200, 80). If several buttons match, the last one found wins.
        const auto corners = button->GetComponent<fw::RectTransform>()->GetWorldCorners();
        control = glm::vec2(corners[0] + corners[2]) / 2.0f;
    }
    return control;
}

}  // namespace

AutoplaySight AutoplaySight::Of(const fw::Scene& scene) {
    AutoplaySight sight;
    if (UIManager* ui = UIManager::Instance()) {
        sight.playing = Shows(ui->mainPanel.Get());
        sight.aiming = Shows(ui->aimPanel.Get());
        sight.ended = Shows(ui->winPanel.Get()) || Shows(ui->losePanel.Get());
    }
    sight.startControl = ControlCalling(scene, "StartGame");
    sight.nextControl = ControlCalling(scene, "LoadNextLevel");
    sight.retryControl = ControlCalling(scene, "ResetLevel");
    if (WaveManager* waves = WaveManager::Instance()) sight.wave = Label(waves->waveText);
    if (MoneyManager* wallet = MoneyManager::Instance()) {
        sight.money = Label(wallet->moneyText);
        sight.moneyAmount = NumberIn(sight.money).value_or(0);
    }
    const PlayerController* player = PlayerController::Instance();
    const fw::Transform* socket = player ? player->stackSocket.Get() : nullptr;
    if (player) {
        sight.health = Label(player->healthText);
        sight.player = player->transform().position();
        const glm::vec3 forward = player->transform().forward();
        if (glm::length(glm::vec2(forward.x, forward.z)) > 0.01f)
            sight.playerFacing = glm::normalize(glm::vec3(forward.x, 0.0f, forward.z));
    }

    for (MineArea* mine : scene.FindObjectsOfType<MineArea>())
        if (mine->model && mine->model->lossyScale().y >= VisibleScale) sight.deposits.push_back(mine->transform().position());
    // The factories first: an item in one of their storages is not lying about.
    const std::vector<Source*> items = scene.FindObjectsOfType<Source>();
    std::vector<glm::vec3> storages;
    for (FactorieUpgrade* pad : scene.FindObjectsOfType<FactorieUpgrade>()) {
        Factorie* factory = pad->factorie.Get();
        if (!factory || !factory->input || !factory->output) continue;
        FactorySight seen;
        seen.input = factory->input->transform().position();
        seen.output = factory->output->transform().position();
        if (FactorieStorage* storage = factory->Storage()) {
            seen.inputHasRoom = HasRoom(Label(storage->capacityText));
            storages.push_back(storage->transform().position());
        }
        storages.push_back(seen.output);
        for (Source* item : items)
            if (!Carried(item->transform(), socket) && Flat(item->transform().position(), seen.output) <= StorageReach)
                ++seen.spoolsWaiting;
        seen.level = NumberIn(Label(pad->levelText)).value_or(0);
        seen.pad = Pad(pad->transform(), pad->moneyText);
        sight.obstacles.emplace_back(factory->transform().position(), MachineReach);
        sight.obstacles.emplace_back(seen.pad.position, PadReach);
        sight.upgradePads.push_back(seen.pad.position);
        sight.factories.push_back(seen);
    }
    auto inStorage = [&](glm::vec3 at) {
        return std::any_of(storages.begin(), storages.end(),
                           [&](glm::vec3 storage) { return Flat(at, storage) <= StorageReach; });
    };
    const fw::Camera* view = fw::Camera::drawing();
    for (Source* item : items) {
        const fw::Transform& at = item->transform();
        const bool spool = item->gameObject().name.starts_with("Wire");
        if (Carried(at, socket)) {
            (spool ? sight.spoolsCarried : sight.oreCarried) += 1;
        } else if (!at.parent() && !inStorage(at.position()) && OnScreen(view, at.position())) {
            sight.looseItems.push_back(LooseItem{at.position(), spool});
        }
    }
    if (CapacityUpgrade* pad = scene.FindObjectOfType<CapacityUpgrade>()) {
        sight.capacityPad = Pad(pad->transform(), pad->moneyText);
        sight.obstacles.emplace_back(sight.capacityPad->position, PadReach);
        sight.upgradePads.push_back(sight.capacityPad->position);
    }

    bool firstFence = true;
    for (WireArea* fence : scene.FindObjectsOfType<WireArea>()) {
        const glm::vec3 at = fence->transform().position();
        const glm::vec2 ground(at.x, at.z);
        sight.fenceMin = firstFence ? ground : glm::min(sight.fenceMin, ground);
        sight.fenceMax = firstFence ? ground : glm::max(sight.fenceMax, ground);
        firstFence = false;
        ++sight.fences;
        if (Shows(fence->canvas.Get()) && fence->canvas->transform().lossyScale().x > ScaledAway) {
            sight.brokenFences.push_back(at);
            const Main::Scripts::GamePlay::WireSystem::WireAreaData& data = fence->WireAreaData();
            const bool walkShows = data.startPosition && data.endPosition;
            sight.repairWalks.emplace_back(walkShows ? data.startPosition->position() : at,
                                           walkShows ? data.endPosition->position() : at);
        }
    }

    for (EnemyController* enemy : scene.FindObjectsOfType<EnemyController>()) {
        const glm::vec3 at = enemy->transform().position();
        if (const std::optional<glm::vec2> shows = OnScreen(view, at)) {
            sight.enemies.push_back(at);
            sight.enemiesOnScreen.push_back(*shows);
        }
    }
    if (TurretArea* pad = scene.FindObjectOfType<TurretArea>()) {
        sight.turretPadPlace = pad->transform().position();
        const PadSight forSale = Pad(pad->transform(), pad->moneyText);
        const std::optional<int> price = forSale.price;
        if (price) {
            sight.turretPad = forSale;
            sight.obstacles.emplace_back(forSale.position, PadReach);
        }
        // The gun stands ready once its price is gone, its ring shows and it has shots to fire.
        TurretController* gun = pad->turretController.Get();
        if (gun) {
            sight.gun = gun->transform().position();
            sight.obstacles.emplace_back(*sight.gun, GunReach);
        }
        const bool ringShows = pad->useArea && pad->useArea->lossyScale().x >= VisibleScale;
        if (gun && !price && ringShows && NumberIn(Label(gun->content)).value_or(0) > 0)
            sight.turret = gun->transform().position();
    }
    return sight;
}

std::optional<int> AutoplaySight::WavesLeft() const {
    const size_t slash = wave.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::optional<int> sent = NumberIn(wave.substr(0, slash));
    const std::optional<int> all = NumberIn(wave.substr(slash + 1));
    if (!sent || !all) return std::nullopt;
    return *all - *sent;
}

std::optional<int> AutoplaySight::HealthPercent() const { return NumberIn(health); }

glm::vec3 AutoplaySight::BaseMiddle() const {
    // The y of these corners holds the world's z: (-6, -4) and (10, 12) give (2, 0, 4). Without a
    // fence both corners are zero and so is the middle.
    const glm::vec2 middle = (fenceMin + fenceMax) / 2.0f;
    return glm::vec3(middle.x, 0.0f, middle.y);
}

bool AutoplaySight::InsideFence(glm::vec3 at, float margin) const {
    // Points exactly on the shrunken edge count as inside: with x from -6 to 10 and a margin of 1,
    // x may run from -5 to 9. A margin over half the width leaves nothing inside.
    return at.x >= fenceMin.x + margin && at.x <= fenceMax.x - margin && at.z >= fenceMin.y + margin &&
           at.z <= fenceMax.y - margin;
}
