// Frames of the production scene as it plays at its busiest: 200 loose ore pieces lying about (each a
// rigid body with its idle twitch), the player carrying the largest stack the game allows while a finger
// walks it round the factory, and the factory's machine working through a full input storage.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "core/DataContainer.h"
#include "platform/app/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/object/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"
#include "resources/Factorie.h"
#include "resources/Source.h"

namespace {

using Main::Scripts::GamePlay::Player::PlayerController;
using Main::Scripts::GamePlay::SourceSystem::Source;

constexpr int32_t LooseItems = 200;
// Where the finger rests on the 540 x 960 screen, and how far it drags: past the joystick's radius.
constexpr glm::vec2 PressPoint{270.0f, 240.0f};
constexpr float DragPixels = 100.0f;
// The walk: round the factory, through the deposits' side of the yard.
constexpr std::array<glm::vec3, 4> Corners{glm::vec3{-8.0f, 0.0f, -4.0f}, glm::vec3{-8.0f, 0.0f, 12.0f},
                                           glm::vec3{8.0f, 0.0f, 12.0f}, glm::vec3{8.0f, 0.0f, -4.0f}};

fw::GameObject& Spawn(const SourceData& data, glm::vec3 position) {
    return fw::Instantiate(*data.prefab.Get(), position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Loads the scene and brings it to the state measured; false (with the reason) when it cannot.
bool SetUpScene(const char*& error) {
    fw::Engine::Reset();
    fw::Physics::Reset();
    fw::Random::InitState(1);
    fw::PlayerPrefs::OpenInMemory();
    if (!fw::SceneManager::LoadSceneNow("production")) {
        error = "the production scene did not load";
        return false;
    }
    DataContainer* tiers = DataContainer::Instance();
    PlayerController* player = PlayerController::Instance();
    Factorie* factory = fw::SceneManager::ActiveScene()->FindObjectOfType<Factorie>();
    if (!tiers || !player || !factory) {
        error = "the production scene lacks its tier records, its player or its factory";
        return false;
    }

    // Scattered over the yard, clear of the factory's and the deposits' volumes by chance only, as a
    // player who mines without collecting leaves them.
    for (int32_t i = 0; i < LooseItems; ++i) {
        const float x = fw::Random::Range(-18.0f, 18.0f);
        const float z = fw::Random::Range(-18.0f, 18.0f);
        Spawn(*tiers->SourceLvl1(), {x, 0.3f, z});
    }

    // The largest carry level, filled to the brim (the stack takes one more than its capacity).
    player->capacityData = tiers->CapacityLvl3();
    while (player->HasCapacity()) {
        fw::GameObject& item = Spawn(*tiers->WireLvl1(), player->transform().position());
        player->OnReceiveStackElement(*item.GetComponent<Source>());
    }

    // A full input storage keeps the machine at work until its output storage is full.
    while (factory->storage->HasCapacity()) {
        fw::GameObject& ore = Spawn(*tiers->SourceLvl1(), factory->storage->transform().position());
        ore.GetComponent<Source>()->Loot();
        factory->storage->StoreSource(ore);
    }

    fw::Engine::RunFrames(60);  // the items settle, the stack's flights land
    fw::ScriptedInput::Press(PressPoint);
    fw::Engine::RunFrame(fw::Time::FrameMicros60);
    return true;
}

// The drag that walks the player towards the next corner, turning at each.
void Steer(const PlayerController& player, size_t& corner) {
    const glm::vec3 position = player.transform().position();
    glm::vec2 offset(Corners[corner].x - position.x, Corners[corner].z - position.z);
    if (glm::length(offset) < 0.5f) {
        corner = (corner + 1) % Corners.size();
        offset = glm::vec2(Corners[corner].x - position.x, Corners[corner].z - position.z);
    }
    fw::ScriptedInput::MoveTo(PressPoint + glm::normalize(offset) * DragPixels);
}

void ProductionFrame(benchmark::State& state) {
    const char* error = nullptr;
    if (!SetUpScene(error)) {
        state.SkipWithError(error);
        return;
    }
    const PlayerController& player = *PlayerController::Instance();
    size_t corner = 0;
    for (auto _ : state) {
        Steer(player, corner);
        fw::Engine::RunFrame(fw::Time::FrameMicros60);
    }
    state.counters["loose"] = double(LooseItems);
    state.counters["stack"] = double(player.stacks.size());
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);

    fw::ScriptedInput::Reset();
    fw::Engine::Reset();
    fw::PlayerPrefs::Close();
}
BENCHMARK(ProductionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
