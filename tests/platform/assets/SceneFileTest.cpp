/*
 * Loads the "sandbox" scene and its data files, checks that the objects and assets hold the
 * expected values, and saves them again to compare the result. The helpers find objects by
 * slash-separated path and compare vectors and JSON within a tolerance where floats may drift.
 * Find reads the active scene, so a test has to load one before calling it. References are mostly
 * checked by address, which shows that a field points at the right object and not at an equal
 * copy.
 */
#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "ExampleTypes.h"
#include "platform/assets/AssetWriter.h"
#include "platform/assets/SceneFile.h"
#include "platform/log/Log.h"
#include "platform/math/Math.h"
#include "platform/object/Layers.h"
#include "platform/render/MeshRenderer.h"

namespace {

using example::ExampleItem;
using example::ExampleLevelData;
using example::ExampleOreData;
using example::ExampleSpawner;
using example::Metal;

using SceneFile = AssetFixture;

// Splits the path at its first slash: the front part must match a root's name and the rest is
// looked up below that root. "Turret/barrel/Loaded ore" picks the root "Turret" and then asks its
// transform for "barrel/Loaded ore". If a root matches but lacks the child, the loop goes on to
// later roots of the same name.
fw::GameObject& Find(const std::string& path) {
    fw::Scene& scene = *fw::SceneManager::ActiveScene();
    const size_t slash = path.find('/');
    for (auto& root : scene.roots()) {
        // Without a slash the position is npos, and substr(0, npos) is the whole path, so the same
        // comparison serves plain root names.
        if (root->name != path.substr(0, slash)) continue;
        if (slash == std::string::npos) return *root;
        fw::Transform* t = root->transform().Find(path.substr(slash + 1));
        if (t) return t->gameObject();
    }
    ADD_FAILURE() << "no object " << path;
    // ADD_FAILURE does not stop the test, so a reference must still be returned. The static keeps
    // one detached object alive for all failed lookups.
    static auto none = fw::GameObject::CreateDetached("none");
    return *none;
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Two saved files hold the same values: numbers within float noise (Euler angles go through a
// quaternion and back), everything else exactly.
void ExpectSameJson(const fw::Json& a, const fw::Json& b, const std::string& at = "") {
    // Numbers are handled before the type check because JSON integers and floats have different
    // types: 3 against 3.0 would otherwise fail although the values agree.
    if (a.is_number() && b.is_number()) {
        EXPECT_NEAR(a.get<double>(), b.get<double>(), 1e-3) << at;
        return;
    }
    // A failed ASSERT returns from this level of the recursion only, so the caller still compares
    // the remaining siblings and reports their differences too.
    ASSERT_EQ(a.type(), b.type()) << at;
    if (a.is_array()) {
        ASSERT_EQ(a.size(), b.size()) << at;
        for (size_t i = 0; i < a.size(); ++i) ExpectSameJson(a[i], b[i], at + "/" + std::to_string(i));
    } else if (a.is_object()) {
        // With equal sizes, finding each key of a in b proves that both hold the same keys, so b
        // needs no loop of its own.
        ASSERT_EQ(a.size(), b.size()) << at << "\n" << a.dump() << "\n" << b.dump();
        for (const auto& [key, value] : a.items()) {
            ASSERT_TRUE(b.contains(key)) << at << "/" << key;
            ExpectSameJson(value, b[key], at + "/" + key);
        }
    } else {
        EXPECT_EQ(a, b) << at;
    }
}

}  // namespace

TEST_F(SceneFile, LoadsEveryKindOfDesignerValueThroughTheSceneManager) {
    ASSERT_TRUE(fw::SceneManager::LoadSceneNow("sandbox"));
    EXPECT_EQ(fw::Layers::NameToLayer("Enemy"), 8);

    fw::GameObject& spawnerObject = Find("Spawner");
    EXPECT_EQ(spawnerObject.tag, "Respawn");
    EXPECT_EQ(spawnerObject.layer, 8);
    ExpectNear(spawnerObject.transform().localPosition, {1, 0, -2.5f});
    ExpectNear(spawnerObject.transform().localEulerAngles(), {0, 45, 0});
    ExpectNear(spawnerObject.transform().localScale, {2, 2, 2});

    auto* spawner = spawnerObject.GetComponent<ExampleSpawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_FALSE(spawner->enabled());
    EXPECT_TRUE(spawner->loop);
    EXPECT_EQ(spawner->count, 3);
    EXPECT_FLOAT_EQ(spawner->rate, 0.25f);
    EXPECT_EQ(spawner->label, "north gate");
    EXPECT_EQ(spawner->metal, Metal::Silver);
    // The cast compares the combined bits of the flags: 3 is 1 | 2, so two of them are set at
    // once.
    EXPECT_EQ(int32_t(spawner->flags), 3);
    EXPECT_EQ(spawner->offset, glm::vec2(0.5f, -1.0f));
    EXPECT_EQ(spawner->color, glm::vec4(1, 0.5f, 0.25f, 1));
    // The field is a quaternion, so it is turned back into angles and compared within the
    // tolerance of ExpectNear.
    ExpectNear(fw::EulerAngles(spawner->facing), {10, 20, 30});
    EXPECT_EQ(spawner->icon.path, "sprites/bronze.png");
    EXPECT_EQ(spawner->mesh.path, "box");
    EXPECT_EQ(spawner->numbers, (std::vector<int32_t>{1, 2, 3}));
    ASSERT_EQ(spawner->requirements.size(), 1u);
    EXPECT_EQ(spawner->requirements[0].metal, Metal::Platinum);
    EXPECT_EQ(spawner->requirements[0].amount, 4);

    // References into the file, into a placed template, to a template and to data assets.
    fw::GameObject& ore = Find("Silver ore");
    // The address must be that of the transform in this very scene; an equal transform elsewhere,
    // such as one inside a template, would fail.
    EXPECT_EQ(spawner->socket.Get(), &Find("Spawner/socket").transform());
    EXPECT_EQ(spawner->item.Get(), ore.GetComponent<ExampleItem>());
    EXPECT_EQ(spawner->any.Get(), Find("Ground").GetComponent<fw::MeshRenderer>());
    ASSERT_EQ(spawner->points.size(), 2u);
    EXPECT_EQ(spawner->points[1].Get(), &Find("Silver ore/model").transform());
    ASSERT_TRUE(spawner->prefab);
    EXPECT_EQ(spawner->prefab->name, "Ore");
    EXPECT_EQ(spawner->prefab->scene(), nullptr);  // a template never enters the scene
    ASSERT_TRUE(spawner->level);
    EXPECT_EQ(spawner->level->capacity, 12);
    EXPECT_FLOAT_EQ(spawner->level->interval, 0.75f);
    EXPECT_TRUE(spawner->level->isUpgradable);
    ASSERT_TRUE(spawner->level->input);
    EXPECT_EQ(spawner->level->input->path(), "data/bronze.json");
    ExpectNear(spawner->level->input->stackRotation, {0, 90, 0});
    // level1 and level2 name each other: loaded once each, pointing at the same objects.
    ASSERT_TRUE(spawner->level->next);
    EXPECT_EQ(spawner->level->next->next.Get(), spawner->level.Get());
    // bronze names the ore template as its prefab, and the template's item names bronze.
    EXPECT_EQ(spawner->level->input->prefab.Get(), spawner->prefab.Get());
    EXPECT_EQ(spawner->prefab->GetComponent<ExampleItem>()->data.Get(), spawner->level->input.Get());

    // The placement's own keys and overrides sit over the template's values.
    EXPECT_EQ(ore.tag, "Item");
    EXPECT_EQ(ore.layer, 9);
    ExpectNear(ore.transform().localPosition, {4, 0, 4});
    ExpectNear(ore.transform().localScale, {0.5f, 0.5f, 0.5f});
    auto* item = ore.GetComponent<ExampleItem>();
    ASSERT_TRUE(item->data);
    EXPECT_EQ(item->data->path(), "data/silver.json");
    EXPECT_EQ(item->data->type, Metal::Silver);
    // The item's model has to be the child of this placed ore, not the child of the template it
    // was made from.
    EXPECT_EQ(item->model.Get(), &ore.transform().GetChild(0)->transform());
    EXPECT_EQ(ore.transform().GetChild(0)->gameObject().GetComponent<fw::MeshRenderer>()->color, glm::vec4(0.7f, 0.7f, 0.75f, 1));

    // A template placed inside a template.
    fw::GameObject& turret = Find("Turret");
    EXPECT_FALSE(turret.activeSelf());
    auto* gun = turret.GetComponent<ExampleSpawner>();
    fw::GameObject& loaded = Find("Turret/barrel/Loaded ore");
    // The gun belongs to the outer template and the ore to one nested under its barrel, so this
    // reference has to resolve across both levels.
    EXPECT_EQ(gun->item.Get(), loaded.GetComponent<ExampleItem>());
    EXPECT_EQ(loaded.GetComponent<ExampleItem>()->data->path(), "data/bronze.json");
    EXPECT_EQ(gun->any.Get(), Find("Ground").GetComponent<fw::MeshRenderer>());
}

TEST_F(SceneFile, RoundTripsThroughSavingWithTheSameFields) {
    ASSERT_TRUE(fw::SceneManager::LoadSceneNow("sandbox"));
    const fw::Json first = fw::SaveScene(*fw::SceneManager::ActiveScene());

    // The saved document is loaded into a separate scene, so the second save can only contain what
    // the document itself carried.
    fw::Scene reloaded("reloaded");
    const fw::AssetProblems problems = fw::LoadSceneDocument(first, "scenes/saved.json", reloaded);
    ASSERT_TRUE(problems.empty()) << fw::JoinProblems(problems) << "\n" << first.dump(2);
    const fw::Json second = fw::SaveScene(reloaded);
    ExpectSameJson(first, second);

    // Spot checks that the saved form carries the values, not just the same shape twice.
    const fw::Json& spawner = first["objects"][1];
    EXPECT_EQ(spawner["layer"], "Enemy");
    const fw::Json& fields = spawner["components"][0]["fields"];
    EXPECT_EQ(spawner["components"][0]["enabled"], false);
    EXPECT_EQ(fields["metal"], "Silver");
    EXPECT_EQ(fields["flags"], 3);
    // Exact comparison works here because 0.25 has an exact binary form and does not change
    // between float and double.
    EXPECT_EQ(fields["rate"], 0.25);
    // A template and a data asset are both saved by path, but under different keys, "template" and
    // "asset", which tell the two kinds of reference apart.
    EXPECT_EQ(fields["prefab"], fw::Json({{"template", "templates/ore.json"}}));
    EXPECT_EQ(fields["level"], fw::Json({{"asset", "data/level1.json"}}));
    EXPECT_EQ(fields["any"]["component"], "MeshRenderer");
    EXPECT_EQ(fields["requirements"][0]["metal"], "Platinum");
    // Objects and components are picked by position, so these checks depend on the ground being
    // the first root of the sandbox scene and the spawner the second.
    const fw::Json& ground = first["objects"][0]["components"][0]["fields"];
    EXPECT_EQ(ground, fw::Json({{"mesh", "plane"}, {"castShadow", false}})) << "values equal to the defaults are left out";
    // Reading a missing key through a const JSON object does not insert it, so the key's presence
    // is asserted before the angle is read.
    ASSERT_TRUE(fields.contains("facing"));
    EXPECT_NEAR(fields["facing"][2].get<double>(), 30.0, 1e-3);
}

TEST_F(SceneFile, SavesADataAssetWithItsReferencesAsPaths) {
    auto level = fw::AssetDatabase::Load<ExampleLevelData>("data/level2.json");
    ASSERT_TRUE(level);
    const fw::Json saved = fw::SaveDataAsset(*level);
    // The comparison is exact, so an extra or missing field fails. References stay paths instead
    // of nested content, which matters as level1 and level2 name each other and could not be
    // written out in full.
    EXPECT_EQ(saved, fw::Json::parse(R"({"kind": "data", "type": "ExampleLevelData", "fields": {
        "capacity": 24, "interval": 0.5, "isUpgradable": false,
        "input": {"asset": "data/silver.json"}, "next": {"asset": "data/level1.json"}}})"));
}

TEST_F(SceneFile, DataAssetsAreSharedAndLiveAsLongAsTheDatabase) {
    auto first = fw::AssetDatabase::Load<ExampleOreData>("data/bronze.json");
    // The second path takes a detour but names the same file: "templates/../data/bronze.json"
    // reduces to "data/bronze.json". Getting the same address shows that the spelling of a path
    // does not create a second copy.
    auto again = fw::AssetDatabase::Load<ExampleOreData>("templates/../data/bronze.json");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get(), again.Get());

    fw::AssetProblems problems;
    // The file itself is valid and already loaded as another type, so the empty result and the
    // single problem come from the type mismatch alone.
    EXPECT_FALSE(fw::AssetDatabase::Load<ExampleLevelData>("data/bronze.json", &problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].ToString(), "data/bronze.json: the asset is not a ExampleLevelData");

    // The reference is still in scope here, so holding one does not keep the asset alive; it
    // becomes empty once the database lets the asset go.
    fw::AssetDatabase::Clear();
    EXPECT_FALSE(first) << "a cleared asset reads as none";
}
