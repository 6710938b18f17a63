/*
 * Instantiates a loaded template and a placed one, then follows the references in the copy. Those
 * that pointed inside the copied hierarchy must lead to the copy's own objects, while those that
 * pointed outside it stay shared. A further test follows a cycle between a template and a data
 * asset back to its start.
 */
#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "ExampleTypes.h"
#include "platform/render/MeshRenderer.h"

namespace {

using example::ExampleItem;
using example::ExampleSpawner;

using Templates = AssetFixture;

}  // namespace

TEST_F(Templates, AnInstantiatedTemplatePointsAtItsOwnCopiesAndKeepsSharedAssets) {
    fw::AssetProblems problems;
    fw::Ref<fw::GameObject> turret = fw::AssetDatabase::LoadTemplate("templates/turret.json", &problems);
    ASSERT_TRUE(turret) << fw::JoinProblems(problems);
    // Kept as a reference to the template's own component, so that the copy's shared references
    // can be compared with it after instantiation.
    const auto& original = *turret->GetComponent<ExampleSpawner>();

    fw::GameObject& copy = fw::Instantiate(*turret);
    auto* spawner = copy.GetComponent<ExampleSpawner>();
    ASSERT_NE(spawner, nullptr);
    fw::Transform* barrel = copy.transform().Find("barrel");
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(spawner->socket.Get(), barrel);
    EXPECT_EQ(spawner->item.Get(), barrel->Find("Loaded ore")->gameObject().GetComponent<ExampleItem>());
    ASSERT_EQ(spawner->points.size(), 2u);
    EXPECT_EQ(spawner->points[0].Get(), barrel);
    // The root itself is a target too, so remapping must cover the top of the hierarchy as well as
    // its children.
    EXPECT_EQ(spawner->points[1].Get(), &copy.transform());
    // What lies outside the template is shared, not copied.
    EXPECT_EQ(spawner->prefab.Get(), original.prefab.Get());
    EXPECT_EQ(spawner->item->data.Get(), original.item->data.Get());
    // Two empty references would also compare equal, so this check gives the comparison above its
    // meaning.
    EXPECT_TRUE(spawner->item->data);
    EXPECT_EQ(spawner->mesh.path, "cylinder");
    EXPECT_TRUE(spawner->IsAwake()) << "the copy lives in the scene";
    EXPECT_FALSE(original.IsAwake()) << "the template never wakes";
}

TEST_F(Templates, ACopyOfAPlacedTemplateKeepsItsReferenceToTheScene) {
    ASSERT_TRUE(fw::SceneManager::LoadSceneNow("sandbox"));
    fw::Scene& scene = *fw::SceneManager::ActiveScene();
    fw::GameObject* placed = nullptr;
    for (auto& root : scene.roots())
        if (root->name == "Turret") placed = root.get();
    ASSERT_NE(placed, nullptr);
    auto* ground = scene.Find("Ground")->GetComponent<fw::MeshRenderer>();

    fw::GameObject& copy = fw::Instantiate(*placed);
    auto* spawner = copy.GetComponent<ExampleSpawner>();
    EXPECT_EQ(spawner->any.Get(), ground) << "set by the placement's override, outside the copied hierarchy";
    EXPECT_EQ(spawner->socket.Get(), copy.transform().Find("barrel"));
    // The copy must not point back into the placed turret, whose own socket still leads to its own
    // barrel.
    EXPECT_NE(spawner->socket.Get(), placed->GetComponent<ExampleSpawner>()->socket.Get());
}

TEST_F(Templates, AFieldCanNameItsOwnTemplateAndDataAssetsCanNameEachOther) {
    // The ore template's item names bronze, whose prefab is the ore template: one object each.
    fw::Ref<fw::GameObject> ore = fw::AssetDatabase::LoadTemplate("templates/ore.json");
    ASSERT_TRUE(ore);
    auto& data = *ore->GetComponent<ExampleItem>()->data;
    // Going from the template to its item, to the data and on to the prefab ends at the starting
    // address, so the cycle closes on one object.
    EXPECT_EQ(data.prefab.Get(), ore.Get());
    EXPECT_EQ(fw::AssetDatabase::LoadTemplate("templates/ore.json").Get(), ore.Get()) << "cached by path";
}
