// A designer's mistakes in a wave manager are reported once, with the file and the field, when the
// scene is checked or loaded, instead of failing at the first spawn.

#include <gtest/gtest.h>

#include <string>

#include "platform/assets/AssetValidation.h"
#include "platform/assets/SceneFile.h"
#include "platform/object/Scene.h"
#include "platform/files/Paths.h"
#include "support/EngineFixture.h"

namespace {

using WaveSceneCheck = EngineFixture;

// Gives faulty wave managers to the asset checks and compares the whole text of the report. One
// test validates a file from the assets folder, the other builds scene text in memory and loads
// it. Both expect a single problem that names the file, the path to the field and the reason.
TEST_F(WaveSceneCheck, AnEmptySpawnListIsReportedOnceWithItsField) {
    const fw::AssetProblems problems =
        fw::ValidateAssetFile(fw::Paths::AssetsDir() / "broken" / "waves_without_spawn_points.json");
    ASSERT_EQ(problems.size(), 1u) << fw::JoinProblems(problems);
    EXPECT_EQ(problems[0].ToString(),
              "broken/waves_without_spawn_points.json:/objects/0/components/0/fields/spawnPoints: required, but the "
              "list is empty");
}

TEST_F(WaveSceneCheck, EachUnsetReferenceAndEmptyListIsNamed) {
    struct Case {
        const char* fields;
        const char* field;
        const char* reason;
    };
    // Each row spoils one required field and fills the other three, so exactly one problem may
    // appear. A null and a missing key are both reported as not set.
    const Case cases[] = {
        {R"("enemyPrefab": null, "towardsToTurretPoint": {"object": "p"}, "spawnPoints": [{"object": "p"}], "targetPoints": [{"object": "p"}])",
         "enemyPrefab", "required, but not set"},
        {R"("enemyPrefab": {"template": "templates/enemy.json"}, "spawnPoints": [{"object": "p"}], "targetPoints": [{"object": "p"}])",
         "towardsToTurretPoint", "required, but not set"},
        {R"("enemyPrefab": {"template": "templates/enemy.json"}, "towardsToTurretPoint": {"object": "p"}, "spawnPoints": [{"object": "p"}], "targetPoints": [])",
         "targetPoints", "required, but the list is empty"},
    };
    for (const Case& c : cases) {
        // The object "p" carries the manager and is also the target of its references, so the path
        // begins with objects/0.
        const std::string text = std::string(R"({ "kind": "scene", "objects": [ { "id": "p", "components": [ { "type": "WaveManager", "fields": {)") +
                                 c.fields + "} } ] } ] }";
        // A new scene for each case, so that nothing loaded by one is left for the next.
        fw::Scene scratch("check");
        const fw::AssetProblems problems = fw::LoadSceneText(text, "waves.json", scratch);
        // Has to stop the test on a wrong count, since the next check reads the first problem.
        ASSERT_EQ(problems.size(), 1u) << c.field << ":\n" << fw::JoinProblems(problems);
        EXPECT_EQ(problems[0].ToString(),
                  std::string("waves.json:/objects/0/components/0/fields/") + c.field + ": " + c.reason);
    }
}

}  // namespace
