/*
 * Checks the level soak at two depths: SoakFaults as a plain function over hand-built samples, and
 * a LevelSoak object fed by scenes that are really loaded. The table cases take their samples from
 * a helper whose defaults describe a flat level, so a case spells out only what differs. The
 * second test loads the same small scene twice, reports each start before its end, and then reads
 * the verdict.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/launcher/LevelSoak.h"
#include "platform/tween/Tween.h"
#include "support/EngineFixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class LevelSoakRun : public EngineFixture {};

constexpr size_t MiB = 1u << 20;

// The tween, delayed call and routine counts keep their initial zero, which the expected messages
// ending in "with 0" rely on.
LevelSample Sample(int32_t layout, size_t objects = 900, size_t residentMiB = 30, size_t heapMiB = 7) {
    LevelSample s;
    s.layout = layout;
    s.objects = objects;
    s.sceneObjects = 300;
    s.residentBytes = residentMiB * MiB;
    s.heapBytes = heapMiB * MiB;
    return s;
}

// Comparing one joined string catches a missing, extra or reordered fault, and a failure prints
// both lists whole.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

}  // namespace

// Counts are compared with the first start of the same layout only; memory only after the warm-up, with
// the bound of its kind.
TEST(LevelSoak, FaultsNameTheLevelTheLayoutAndWhatIsNotFlat) {
    SoakBounds bounds;
    bounds.warmUpLevels = 2;
    bounds.residentGrowth = 4 * MiB;
    bounds.heapGrowth = 1 * MiB;

    // The tween count includes the delayed calls, so one pending call sets both fields to 1 and
    // gives two faults: one for the combined count and one for the delayed calls alone.
    LevelSample leftTween = Sample(0);
    leftTween.tweens = 1;
    leftTween.delayedCalls = 1;
    LevelSample leftRoutine = Sample(1);
    leftRoutine.routines = 2;

    struct Case {
        const char* name;
        std::vector<LevelSample> samples;
        std::vector<std::string> faults;
    };
    // With two warm-up levels, memory is measured from level 2. In the resident case the levels
    // after it stand at 33, 35 and 34 MiB against 30, and the fault names the peak: 35 - 30 = 5
    // MiB at level 4, although level 5 is lower again.
    const Case cases[] = {
        {"flat", {Sample(0), Sample(1, 950), Sample(0), Sample(1, 950)}, {}},
        {"a layout of its own counts differ from the others'", {Sample(0), Sample(1, 20), Sample(2, 5000)}, {}},
        {"objects left behind",
         {Sample(0), Sample(1), Sample(0, 905)},
         {"level 3 (layout 0) starts with 905 live objects, level 1 (the same layout) with 900"}},
        {"a tween and a delayed call left behind, and a routine",
         {Sample(0), Sample(1), leftTween, leftRoutine},
         {"level 3 (layout 0) starts with 1 tweens and delayed calls, level 1 (the same layout) with 0",
          "level 3 (layout 0) starts with 1 delayed calls, level 1 (the same layout) with 0",
          "level 4 (layout 1) starts with 2 routines, level 2 (the same layout) with 0"}},
        {"growth during the warm-up is not judged", {Sample(0, 900, 10, 1), Sample(1, 900, 30, 7), Sample(0, 900, 33, 7)}, {}},
        {"resident memory past its bound",
         {Sample(0), Sample(1, 900, 30), Sample(0, 900, 33), Sample(1, 900, 35), Sample(0, 900, 34)},
         {"resident memory grew by 5.0 MiB from level 2 to level 4, more than 4.0 MiB"}},
        {"heap past its bound",
         {Sample(0), Sample(1, 900, 30, 7), Sample(0, 900, 30, 9)},
         {"heap in use grew by 2.0 MiB from level 2 to level 3, more than 1.0 MiB"}},
        {"too few levels to judge the memory", {Sample(0, 900, 1), Sample(1, 900, 99)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Joined(SoakFaults(c.samples, bounds)), Joined(c.faults));
    }
}

// The soak as the launcher runs it: a sample as each level loads, a line as its result shows, and the
// verdict; here the second start of the layout finds a delayed call the first did not have.
TEST_F(LevelSoakRun, TellsEachLevelAndJudgesWhatItsStartsLeftBehind) {
    fw::SceneManager::RegisterBuilder("soak-level", [](fw::Scene& s) {
        fw::GameObject& root = s.CreateObject("root");
        s.CreateObject("child", &root.transform());
    });
    SoakBounds bounds;
    bounds.warmUpLevels = 1;
    LevelSoak soak(2, bounds);

    ASSERT_TRUE(fw::SceneManager::LoadSceneNow("soak-level"));
    soak.LevelLoaded(scene(), 0);
    const std::string first = soak.LevelEnded("won", 12.5);
    EXPECT_THAT(first, StartsWith("level  1 (layout 0): won after  12.5 s | at its start: "));
    EXPECT_THAT(first, HasSubstr(" live objects, 2 in the scene, 0 tweens and delayed calls (0 delayed calls), 0 routines, "
                                 "resident "));
    EXPECT_FALSE(soak.Done());

    ASSERT_TRUE(fw::SceneManager::LoadSceneNow("soak-level"));
    // Scheduled after the load and before the sample, so only the second start counts it. No frame
    // runs in this test, so the call is still pending when it is counted.
    fw::Tweens::After(10.0f, [] {});
    soak.LevelLoaded(scene(), 0);
    // The seconds are padded to five characters, which is why 3.0 has one more space before it
    // than 12.5 above.
    EXPECT_THAT(soak.LevelEnded("lost", 3.0), StartsWith("level  2 (layout 0): lost after   3.0 s"));
    EXPECT_TRUE(soak.Done());
    EXPECT_FALSE(soak.Flat());
    EXPECT_THAT(soak.Verdict(), StartsWith("soak: NOT FLAT over 2 levels:\n"));
    EXPECT_THAT(soak.Verdict(), HasSubstr("\n  level 2 (layout 0) starts with 1 delayed calls, level 1 (the same layout) with 0"));
}
