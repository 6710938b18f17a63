#include <gtest/gtest.h>

#include <string>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/math/Math.h"
#include "platform/object/Scene.h"
#include "platform/paths/PathCreator.h"
#include "support/EngineFixture.h"
#include "tracks/AutoPathGenerator.h"
#include "tracks/MiddlePartAnchors.h"
#include "tracks/MultiplePathGenerator.h"
#include "tracks/PathFollower.h"
#include "tracks/PathFollowerMove.h"

namespace {

// The runner scene as shipped: its track is built when it loads.
class RunnerScene : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // This replaces the empty scene loaded by EngineFixture. A failed assertion in SetUp keeps
        // the test body from running, so the tests can use `generator` without checking it again.
        ASSERT_TRUE(fw::SceneManager::LoadSceneNow("runner"));
        generator = scene().FindObjectOfType<MultiplePathGenerator>();
        ASSERT_NE(generator, nullptr);
    }
    void TearDown() override {
        // The scripted finger is shared static state. A test that stops at a failed assertion
        // while pressing would otherwise hand a held finger to the next one.
        fw::ScriptedInput::Reset();
        EngineFixture::TearDown();
    }
    MultiplePathGenerator* generator = nullptr;
};

float Gap(const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b); }

}  // namespace

TEST_F(RunnerScene, TrackAlternatesSegmentsAndMiddlePieces) {
    ASSERT_EQ(generator->pathHolders.size(), 4u);
    // Four segments with a middle piece in each of the three gaps: 4 + 3 = 7.
    ASSERT_EQ(generator->arrangedPathPieces.size(), 7u);
    for (size_t i = 0; i < generator->arrangedPathPieces.size(); ++i) {
        fw::GameObject& piece = *generator->arrangedPathPieces[i];
        EXPECT_EQ(piece.transform().parent(), &generator->transform());
        // Even places hold segments, odd ones middle pieces: place 4 is "Path Holder 2".
        if (i % 2 == 0) {
            EXPECT_EQ(piece.name, "Path Holder " + std::to_string(i / 2));
            EXPECT_EQ(&piece, generator->pathHolders[i / 2].Get());
            EXPECT_NE(piece.GetComponent<AutoPathGenerator>(), nullptr);
        } else {
            // A middle piece starts where the segment before it ends, and the next segment starts at its end.
            const auto& before = *generator->arrangedPathPieces[i - 1]->GetComponent<AutoPathGenerator>();
            const auto& anchors = *piece.GetComponent<MiddlePartAnchors>();
            EXPECT_LT(Gap(anchors.StartAnchor(), const_cast<AutoPathGenerator&>(before).GetEndPoint()), 1e-3f);
            // The row ends with a segment at the even place 6, so an odd i is at most 5 and i + 1
            // stays in range.
            auto& after = *generator->arrangedPathPieces[i + 1]->GetComponent<AutoPathGenerator>();
            EXPECT_LT(Gap(after.GetStartPoint(), anchors.EndAnchor()), 1e-3f);
            // The position alone would let a segment start in the right spot but point the wrong
            // way.
            EXPECT_LT(fw::Angle(after.transform().rotation(), anchors.EndAnchorRotation()), 0.01f);
        }
    }
    // The first segment starts at the generator, with the start marker; the last carries the finish.
    EXPECT_LT(Gap(generator->pathHolders.front()->transform().position(), generator->transform().position()), 1e-4f);
    auto& first = *generator->pathHolders.front()->GetComponent<AutoPathGenerator>();
    auto& last = *generator->pathHolders.back()->GetComponent<AutoPathGenerator>();
    ASSERT_NE(first.previousStartPrefab.Get(), nullptr);
    EXPECT_EQ(first.previousStartPrefab->name, "Start");
    EXPECT_LT(Gap(first.previousStartPrefab->transform().position(), first.GetStartPoint()), 1e-3f);
    ASSERT_NE(last.previousFinishPrefab.Get(), nullptr);
    EXPECT_EQ(last.previousFinishPrefab->name, "Finish");
    EXPECT_EQ(first.previousFinishPrefab.Get(), nullptr);
}

TEST_F(RunnerScene, GeneratingAgainLeavesOnlyTheNewTrack) {
    // Copied into Refs of its own, because GenerateMultiPath refills the generator's lists.
    std::vector<fw::Ref<fw::GameObject>> earlier(generator->arrangedPathPieces.begin(),
                                                 generator->arrangedPathPieces.end());
    // The first segment has a start marker without a finish, and RemovePreviousStartAndFinish
    // leaves a lone marker in place. It has to go together with the segment it is a child of.
    fw::Ref<fw::GameObject> earlierStart =
        generator->pathHolders.front()->GetComponent<AutoPathGenerator>()->previousStartPrefab;
    generator->GenerateMultiPath();
    // Gone at once, not at the end of the frame.
    for (const auto& piece : earlier) EXPECT_FALSE(piece);
    EXPECT_FALSE(earlierStart);
    EXPECT_EQ(generator->pathHolders.size(), 4u);
    EXPECT_EQ(generator->arrangedPathPieces.size(), 7u);
    // The markers are children of their segments, so they do not add to the seven.
    EXPECT_EQ(generator->transform().childCount(), 7);
    Frames(1);
    EXPECT_EQ(generator->transform().childCount(), 7);
}

TEST_F(RunnerScene, DesignMistakesAreReportedAndBuildNothing) {
    struct Case {
        int32_t paths;
        bool emptyParts;
        const char* message;
    };
    // Emptying middleParts is not undone, so that case comes last. The track built on loading is
    // still there in the first case, so a child count of 0 also shows that the old track is
    // cleared when the settings are refused.
    for (const Case& c : {Case{1, false, "amountOfPathsToGenerate is 1"}, Case{3, true, "'middleParts' is empty"}}) {
        generator->amountOfPathsToGenerate = c.paths;
        if (c.emptyParts) generator->middleParts.clear();
        // A new capture for each case, so the first message cannot satisfy the second check.
        fw::LogCapture log;
        generator->GenerateMultiPath();
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        EXPECT_EQ(generator->transform().childCount(), 0);
        EXPECT_TRUE(generator->arrangedPathPieces.empty());
    }
}

TEST_F(RunnerScene, HeldFingerRunsASwipeSteersAndLiftingStops) {
    fw::Transform& runner = scene().Find("Runner")->transform();
    auto& follower = *runner.gameObject().GetComponent<PathFollower>();
    auto& move = *scene().FindObjectOfType<PathFollowerMove>();
    const float width = float(fw::Input::screenWidth());
    const glm::vec2 centre(0.5f * width, 400.0f);

    fw::ScriptedInput::Press(centre);
    Frames(2);
    ASSERT_EQ(follower.CurrentPath(), generator->pathHolders.front()->GetComponent<fw::PathCreator>());
    // Swipe right a little each frame for a second: the runner steers right, within the road.
    for (int frame = 1; frame <= 60; ++frame) {
        fw::ScriptedInput::MoveTo(centre + glm::vec2(float(frame) * 0.01f * width, 0.0f));
        Frames(1);
    }
    EXPECT_GT(move.transform().localPosition.x, 0.5f);
    EXPECT_LE(move.transform().localPosition.x, move.positionLimit);
    EXPECT_GT(follower.Distance(), 8.0f);

    // Lifting the finger stops the run where it stands (the run to the finish gate: RunnerScenesTest).
    fw::ScriptedInput::Release();
    Frames(2);
    EXPECT_FALSE(move.CanMove());
    const glm::vec3 stoppedAt = runner.position();
    Frames(30);
    EXPECT_LT(Gap(runner.position(), stoppedAt), 1e-4f);
}
