// The three shipped runner scenes, one per track generator, played as a person plays them: hold the
// finger from the start gate to the finish gate, where the finish screen shows, and play again.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/assets/AssetValidation.h"
#include "platform/files/Paths.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/object/Scene.h"
#include "platform/paths/PathCreator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "tracks/AutoPathGenerator.h"
#include "tracks/AutoZigZagPathGenerator.h"
#include "tracks/MultiplePathGenerator.h"
#include "tracks/PathFollower.h"
#include "tracks/RunnerFinish.h"
#include "tracks/TrackBuilder.h"

namespace {

// Long enough for the longest track at the runner's speed, with time to spare.
constexpr int MostRunFrames = 90 * 60;

struct RunnerTrack {
    const char* scene;
    // The generator the track is built by, and the path the run ends on; none when the generator is not there.
    std::function<fw::PathCreator*(fw::GameObject& track)> lastPath;
};

// Names the case by its scene in gtest's messages.
void PrintTo(const RunnerTrack& track, std::ostream* out) { *out << track.scene; }

fw::PathCreator* LastOfMultiple(fw::GameObject& track) {
    auto* generator = track.GetComponent<MultiplePathGenerator>();
    if (!generator || generator->pathHolders.empty()) return nullptr;
    return generator->pathHolders.back()->GetComponent<fw::PathCreator>();
}

template <class Generator> fw::PathCreator* OnlySegment(fw::GameObject& track) {
    return track.GetComponent<Generator>() ? track.GetComponent<fw::PathCreator>() : nullptr;
}

const RunnerTrack RunnerTracks[] = {
    {"runner", LastOfMultiple},
    {"runner_wander", OnlySegment<AutoPathGenerator>},
    {"runner_zigzag", OnlySegment<AutoZigZagPathGenerator>},
};

class RunnerScenes : public EngineFixture, public ::testing::WithParamInterface<RunnerTrack> {
protected:
    void TearDown() override {
        fw::ScriptedInput::Reset();
        EngineFixture::TearDown();
    }

    fw::GameObject& Named(const std::string& path) {
        fw::GameObject* object = scene().Find(path);
        EXPECT_NE(object, nullptr) << path;
        static auto none = fw::GameObject::CreateDetached("none");
        return object ? *object : *none;
    }

    // The end of the run's track, where its finish gate stands.
    glm::vec3 TrackEnd() {
        fw::PathCreator* path = GetParam().lastPath(Named("Track"));
        if (!path) {
            ADD_FAILURE() << GetParam().scene << ": the track is not built by its generator";
            return glm::vec3(0.0f);
        }
        return path->path().GetPointAtDistance(path->path().Length());
    }

    // Holds the finger down until the runner finishes, or for as long as any track takes.
    int RunToTheFinish(RunnerFinish& finish) {
        fw::ScriptedInput::Press(glm::vec2(0.5f * float(fw::Input::screenWidth()), 400.0f));
        int frames = 0;
        while (!finish.HasFinished() && frames < MostRunFrames) {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    // A tap released where it went down, in the middle of a control on the overlay canvas.
    static void TapOn(fw::GameObject& control) {
        const auto corners = control.GetComponent<fw::RectTransform>()->GetWorldCorners();
        const glm::vec2 centre = 0.5f * (glm::vec2(corners[0]) + glm::vec2(corners[2]));
        fw::ScriptedInput::Press(centre);
        Frames(1);
        fw::ScriptedInput::Release();
        Frames(1);
    }
};

}  // namespace

TEST_P(RunnerScenes, RunFromStartToFinishScreenAndPlayAgain) {
    const std::string name = GetParam().scene;
    const fw::AssetProblems problems = fw::ValidateAssetFile(fw::Paths::AssetsDir() / "scenes" / (name + ".json"));
    for (const fw::AssetProblem& problem : problems) ADD_FAILURE() << problem.ToString();

    fw::LogCapture log;
    ASSERT_TRUE(fw::SceneManager::LoadSceneNow(name));
    const glm::vec3 end = TrackEnd();
    // The finish gate stands at the end of the track, on its last path.
    fw::PathCreator* lastPath = GetParam().lastPath(Named("Track"));
    ASSERT_NE(lastPath, nullptr);
    const fw::Transform* gate = lastPath->transform().Find("Finish");
    ASSERT_NE(gate, nullptr) << name << ": no finish gate";
    EXPECT_TRUE(gate->gameObject().CompareTag(RunnerFinish::FinishTag));
    EXPECT_LT(glm::distance(gate->position(), end), 1e-3f);
    fw::Transform& runner = Named("Runner").transform();
    auto& finish = *runner.gameObject().GetComponent<RunnerFinish>();
    fw::GameObject& panel = *finish.finishPanel;
    EXPECT_FALSE(panel.activeInHierarchy());

    const int frames = RunToTheFinish(finish);
    ASSERT_TRUE(finish.HasFinished()) << name << ": the runner did not reach the finish in " << frames << " frames";
    // It stops at the gate, on the track's last path, with the finish screen in front.
    EXPECT_EQ(runner.gameObject().GetComponent<PathFollower>()->CurrentPath(), GetParam().lastPath(Named("Track")));
    EXPECT_LT(glm::distance(runner.position(), end), 1.5f) << name;
    EXPECT_TRUE(panel.activeInHierarchy());
    EXPECT_EQ(Named("Canvas/FinishPanel/Title").GetComponent<fw::Text>()->text, "FINISH");
    const glm::vec3 stoppedAt = runner.position();
    Frames(60);
    EXPECT_LT(glm::distance(runner.position(), stoppedAt), 1e-4f) << "the finger still held moves the runner on";

    // PLAY AGAIN loads the scene again: a new track, the runner at its start gate, no finish screen.
    fw::ScriptedInput::Release();
    Frames(1);
    const fw::Ref<fw::GameObject> finishedRunner = &runner.gameObject();
    TapOn(Named("Canvas/FinishPanel/PlayAgainButton"));
    ASSERT_FALSE(finishedRunner) << "PLAY AGAIN loaded nothing";
    EXPECT_EQ(scene().name(), name);
    EXPECT_NE(TrackEnd(), end) << "the track played again is the same one";
    EXPECT_LT(glm::length(Named("Runner").transform().position()), 1e-4f);
    EXPECT_FALSE(Named("Runner").GetComponent<RunnerFinish>()->HasFinished());
    EXPECT_FALSE(Named("Runner").GetComponent<RunnerFinish>()->finishPanel->activeInHierarchy());

    for (const fw::LogLine& line : log.lines())
        EXPECT_NE(line.level, fw::LogLevel::Error) << name << ": " << line.text;
}

INSTANTIATE_TEST_SUITE_P(Tracks, RunnerScenes, ::testing::ValuesIn(RunnerTracks),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST(TrackBuilderDesign, AnObjectWithoutAGeneratorIsReported) {
    fw::Engine::Reset();
    fw::SceneManager::RegisterBuilder("bare track", [](fw::Scene& s) { s.CreateObject("Track").AddComponent<TrackBuilder>(); });
    fw::LogCapture log;
    ASSERT_TRUE(fw::SceneManager::LoadSceneNow("bare track"));
    EXPECT_TRUE(log.Contains("TrackBuilder on 'Track': there is no track generator on this object"));
    fw::Engine::Reset();
}
