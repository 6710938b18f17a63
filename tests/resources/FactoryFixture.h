#pragma once
// A whole factory built in code at the origin: input volume, input and output storages with ten slots,
// labels and icons, the processor, three machine models (without animators: tests raise the models'
// animation events themselves) and a disabled hint animator on the factory. Its level records are made
// in code so that their spools can be spawned; the level-1 record holds 3 items, interval 0.5 s.

#include <memory>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "resources/Factorie.h"
#include "resources/FactorieOutput.h"
#include "resources/ResourcesFixture.h"

using Main::Scripts::GamePlay::FactorieSystem::FactorieInput;
using Main::Scripts::GamePlay::FactorieSystem::FactorieOutput;
using Main::Scripts::GamePlay::FactorieSystem::FactorieStorage;

class FactoryFixture : public ResourcesFixture {
protected:
    void SetUp() override {
        ResourcesFixture::SetUp();
        for (int32_t i = 0; i < 3; ++i) {
            level[i].capacity = 3 + 2 * i;
            level[i].interval = 0.5f;
            level[i].level = i + 1;
            level[i].isUpgradable = i < 2;
            level[i].inputSource = &ore[i];
            level[i].outputSource = &wire[i];
        }
    }

    // `working` false: the processor stays disabled, so the storages keep what they are given.
    Factorie& Factory(bool working = true) {
        auto root = fw::GameObject::CreateDetached("Factory");
        auto& factory = root->AddComponent<Factorie>();
        factory.data = &level[0];
        root->AddComponent<fw::Animator>().SetEnabled(false);

        fw::GameObject& inputObject = root->CreateChild("input");
        inputObject.transform().localPosition = {-5.0f, 0.0f, 0.0f};
        auto& volume = inputObject.AddComponent<fw::BoxCollider>();
        volume.isTrigger = true;
        volume.size = glm::vec3(3.0f);
        auto& input = inputObject.AddComponent<FactorieInput>();
        input.factorie = &factory;

        factory.storage = &Storage(*root, "storage", StorageType::Input, {-2.0f, 0.0f, 0.0f}, factory);
        factory.output = &Storage(*root, "output", StorageType::Output, {2.0f, 0.0f, 0.0f}, factory);
        factory.input = &input;

        for (int32_t i = 0; i < 3; ++i) {
            fw::GameObject& modelObject = root->CreateChild("model " + std::to_string(i + 1));
            modelObject.transform().localScale = glm::vec3(i == 0 ? 1.0f : 0.0f);
            auto& model = modelObject.AddComponent<FactorieModel>();
            fw::GameObject& mouth = modelObject.CreateChild("mouth");
            mouth.transform().localPosition = {0.0f, 1.0f, -1.0f};
            fw::GameObject& arm = modelObject.CreateChild("arm");
            arm.transform().localPosition = {0.0f, 1.0f, 0.0f};
            model.initialTarget = &mouth.transform();
            model.animateTarget = &arm.transform();
            factory.models.emplace_back(&model);
        }

        fw::GameObject& processorObject = root->CreateChild("processor");
        auto& processor = processorObject.AddComponent<FactorieProcessor>();
        processor.SetEnabled(working);
        processor.factorie = &factory;
        processor.storage = factory.storage;
        processor.output = factory.output;
        factory.processor = &processor;

        return *scene().Adopt(std::move(root)).GetComponent<Factorie>();
    }

    // An item as it comes off the player's stack: no physics left.
    Source& CarriedItem(const fw::GameObject& prefab) {
        Source& item = SpawnItem(prefab, {0.0f, 0.0f, 5.0f});
        fw::DestroyImmediate(item.GetComponent<fw::Rigidbody>());
        fw::DestroyImmediate(item.GetComponent<fw::Collider>());
        return item;
    }

    static std::string Label(const FactorieStorage& storage) { return storage.capacityText->text; }
    static std::string Icon(const FactorieStorage& storage) { return storage.storeSourceSprite->sprite.path; }
    static glm::vec3 Slot(const FactorieStorage& storage, size_t index) {
        return storage.storePoints[index]->position();
    }

    FactorieData level[3];

private:
    static FactorieStorage& Storage(fw::GameObject& root, const std::string& name, StorageType type,
                                    const glm::vec3& at, Factorie& factory) {
        fw::GameObject& object = root.CreateChild(name);
        object.transform().localPosition = at;
        auto& storage = object.AddComponent<FactorieStorage>();
        storage.factorie = &factory;
        storage.type = type;
        for (int32_t k = 0; k < 10; ++k) {
            fw::GameObject& slot = object.CreateChild("slot " + std::to_string(k));
            slot.transform().localPosition = {0.0f, 0.5f * static_cast<float>(k), 0.0f};
            storage.storePoints.emplace_back(&slot.transform());
        }
        storage.capacityText = &object.CreateChild("label").AddComponent<fw::Text>();
        storage.storeSourceSprite = &object.CreateChild("icon").AddComponent<fw::Image>();
        return storage;
    }
};
