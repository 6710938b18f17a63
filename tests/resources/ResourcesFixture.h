#pragma once
// A scene holding only the tier records (a DataContainer over the shipped data assets), an in-memory
// preference store, and helpers that build ore and spool templates and the player in code.
//
// Components wake the moment they enter a live scene, so everything whose Awake reads its designer
// fields is built detached, filled in, and then adopted.

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "core/DataContainer.h"
#include "platform/assets/SceneFile.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "player/PlayerController.h"
#include "resources/Source.h"
#include "support/EngineFixture.h"
#include "support/TierDataScene.h"

using Main::Scripts::GamePlay::Player::PlayerController;
using Main::Scripts::GamePlay::SourceSystem::Source;

class ResourcesFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fw::Physics::Reset();
        fw::PlayerPrefs::OpenInMemory();
        fw::SceneManager::RegisterBuilder("resources", [](fw::Scene& s) {
            const fw::AssetProblems problems = fw::LoadSceneText(TierDataScene, "resources", s);
            EXPECT_TRUE(problems.empty()) << fw::JoinProblems(problems);
        });
        ASSERT_TRUE(fw::SceneManager::LoadSceneNow("resources"));
        const SourceTypes ores[3] = {SourceTypes::Bronze, SourceTypes::Silver, SourceTypes::Platinum};
        const SourceTypes wires[3] = {SourceTypes::BronzeWire, SourceTypes::SilverWire, SourceTypes::PlatinumWire};
        for (int32_t i = 0; i < 3; ++i) {
            ore[i].type = ores[i];
            wire[i].type = wires[i];
            ore[i].sprite.path = "sprites/ore" + std::to_string(i + 1) + ".png";
            wire[i].sprite.path = "sprites/wire" + std::to_string(i + 1) + ".png";
        }
        for (int32_t i = 0; i < 3; ++i) {
            oreTemplates[i] = ItemTemplate("Ore", ore, i);
            wireTemplates[i] = ItemTemplate("Wire", wire, i);
            ore[i].prefab = oreTemplates[i].get();
            wire[i].prefab = wireTemplates[i].get();
        }
        oreTemplate = oreTemplates[0].get();
        wireTemplate = wireTemplates[0].get();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        fw::Physics::Reset();
        fw::PlayerPrefs::Close();
    }

    static DataContainer& Tiers() { return *DataContainer::Instance(); }

    // A loose item of three tiers showing `current`: a body without gravity (so it stays where it is
    // put), a sphere collider, and a child model per tier.
    static std::unique_ptr<fw::GameObject> ItemTemplate(const std::string& name, SourceData* tiers, int32_t current) {
        auto root = fw::GameObject::CreateDetached(name);
        root->AddComponent<fw::Rigidbody>().useGravity = false;
        root->AddComponent<fw::SphereCollider>().radius = 0.2f;
        Source& source = root->AddComponent<Source>();
        source.currentSource = current;
        for (int32_t i = 0; i < 3; ++i) {
            fw::GameObject& model = root->CreateChild(name + " tier " + std::to_string(i + 1));
            model.transform().localScale = glm::vec3(i == current ? 1.0f : 0.0f);
            source.datasets.emplace_back(&tiers[i]);
            source.models.emplace_back(&model.transform());
        }
        return root;
    }

    Source& SpawnItem(const fw::GameObject& prefab, const glm::vec3& position) {
        return *fw::Instantiate(prefab, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)).GetComponent<Source>();
    }

    // The player as the factories and the trash meet it: a kinematic body with a collider, a stack socket
    // and a carry limit.
    PlayerController& Player(const glm::vec3& position, int32_t capacity = 20) {
        carry.capacity = capacity;
        auto root = fw::GameObject::CreateDetached("Player");
        root->transform().localPosition = position;
        auto& body = root->AddComponent<fw::Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        root->AddComponent<fw::SphereCollider>().radius = 0.5f;
        fw::GameObject& socket = root->CreateChild("socket");
        auto& player = root->AddComponent<PlayerController>();
        player.stackSocket = &socket.transform();
        player.capacityData = &carry;
        return *scene().Adopt(std::move(root)).GetComponent<PlayerController>();
    }

    int32_t CountItems(SourceTypes type) const {
        int32_t count = 0;
        for (Source* s : fw::SceneManager::ActiveScene()->FindObjectsOfType<Source>(true))
            if (s->Data() && s->Data()->type == type && !s->IsDestroying()) ++count;
        return count;
    }

    SourceData ore[3];
    SourceData wire[3];
    CapacityData carry;
    std::unique_ptr<fw::GameObject> oreTemplates[3];  // the prefab of each tier's record
    std::unique_ptr<fw::GameObject> wireTemplates[3];
    fw::GameObject* oreTemplate = nullptr;  // tier 1
    fw::GameObject* wireTemplate = nullptr;
};
