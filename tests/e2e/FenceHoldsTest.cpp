// A whole fence keeps the player on his side of it, on each layout of the game scene: walked into with
// the finger from inside and from outside, head on, slanting, grazing, diagonally into the joints and
// from the capacity pad, and at the end of every repair walk, from whichever side it was started.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/LevelManager.h"
#include "core/SourceData.h"
#include "economy/CapacityUpgrade.h"
#include "enemies/WaveManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "resources/Source.h"
#include "resources/TrashArea.h"
#include "support/GameSceneFixture.h"

namespace {

using Main::Scripts::GamePlay::CapacityUpgrade::CapacityUpgrade;
using Main::Scripts::GamePlay::SourceSystem::Source;
using Main::Scripts::GamePlay::TrashArea::TrashArea;

constexpr int32_t PushFrames = 50;

// One walk into a segment, in the segment's own frame (x along it, z towards the inside).
struct FenceApproach {
    const char* what;
    glm::vec2 from;  // where the player starts, on its side: z is flipped for the outside
    float angle;     // degrees off head-on, turned towards +x
};

const FenceApproach FenceApproaches[] = {
    {"head on", {0.0f, 1.5f}, 0.0f},
    {"slanting", {0.0f, 1.5f}, 45.0f},
    {"slanting", {0.0f, 1.5f}, -45.0f},
    {"grazing", {-0.6f, 1.5f}, 80.0f},
    {"grazing", {0.6f, 1.5f}, -80.0f},
    {"diagonally into a joint", {0.3f, 1.2f}, 45.0f},
    {"diagonally into a joint", {-0.3f, 1.2f}, -45.0f},
};

class FenceHolds : public GameSceneFixture, public ::testing::WithParamInterface<int32_t> {
protected:
    // The layout started, its opening walk over (every barrier solid), and no wave coming.
    void PlayLayout() {
        fw::PlayerPrefs::SetInt(LevelManager::LevelKey, GetParam());
        LoadGame();
        for (WaveData& wave : WaveManager::Instance()->waves) wave.delay = 600.0f;
        StartGame();
        WalkOpeningRoute();
        // The shipped fences are rectangles: their lines are the extremes of the segments' places.
        _low = glm::vec2(1e9f);
        _high = glm::vec2(-1e9f);
        for (WireArea* segment : Segments()) {
            const glm::vec3 p = segment->transform().position();
            _low = glm::min(_low, glm::vec2(p.x, p.z));
            _high = glm::max(_high, glm::vec2(p.x, p.z));
        }
        for (WireArea* segment : Segments())
            ASSERT_LT(FenceDistance(segment->transform().position()), 1e-3f) << segment->gameObject().name;
        // Nearer a fence line than half a barrier's thickness and the player's radius, he stands in it.
        auto* barrier = dynamic_cast<fw::BoxCollider*>(Segments().front()->blockCollider.Get());
        ASSERT_NE(barrier, nullptr);
        _clearance = barrier->size.z / 2.0f + player->GetComponent<fw::CharacterController>()->radius;
        ASSERT_TRUE(InsideFence(player->transform().position())) << "the opening walk ends inside";
        ASSERT_GE(FenceDistance(player->transform().position()), _clearance);
    }

    bool InsideFence(glm::vec3 p) const { return p.x > _low.x && p.x < _high.x && p.z > _low.y && p.z < _high.y; }
    float FenceDistance(glm::vec3 p) const {
        const bool withinX = p.x >= _low.x && p.x <= _high.x;
        const bool withinZ = p.z >= _low.y && p.z <= _high.y;
        float d = 1e9f;
        if (withinZ) d = std::min({d, std::abs(p.x - _low.x), std::abs(p.x - _high.x)});
        if (withinX) d = std::min({d, std::abs(p.z - _low.y), std::abs(p.z - _high.y)});
        if (!withinX && !withinZ) {
            const glm::vec2 corner(std::clamp(p.x, _low.x, _high.x), std::clamp(p.z, _low.y, _high.y));
            d = glm::length(glm::vec2(p.x, p.z) - corner);
        }
        return d;
    }

    // Stands the player at `from` (on the ground) and steers the finger along `heading` for a while.
    // Returns where he stood whenever he was on the other side of the fence, or nothing.
    std::string PushFrom(glm::vec3 from, glm::vec3 heading, int32_t frames) {
        from.y = 0.0f;
        player->transform().SetPosition(from);
        const bool inside = InsideFence(from);
        fw::ScriptedInput::Press(PressPoint);
        Frames(1);
        fw::ScriptedInput::MoveTo(PressPoint + glm::normalize(glm::vec2(heading.x, heading.z)) * DragPixels);
        std::string crossed;
        auto look = [&] {
            const glm::vec3 at = player->transform().position();
            if (crossed.empty() && InsideFence(at) != inside)
                crossed = "crossed to (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ")";
        };
        for (int32_t frame = 0; frame < frames; ++frame) {
            Frames(1);
            look();
        }
        LiftFinger();
        look();
        return crossed;
    }

    void GiveSpool(const SourceData& wire) {
        fw::GameObject& spool =
            fw::Instantiate(*wire.prefab, player->transform().position() + glm::vec3(0, 3, 0), glm::quat(1, 0, 0, 0));
        player->OnReceiveStackElement(*spool.GetComponent<Source>());
    }

    float _clearance = 0.0f;
    glm::vec2 _low{0.0f}, _high{0.0f};
};

}  // namespace

TEST_P(FenceHolds, WalkingIntoAWholeSegmentNeverTakesThePlayerThrough) {
    PlayLayout();
    for (WireArea* segment : Segments()) {
        const fw::Transform& frame = segment->transform();
        for (const float side : {1.0f, -1.0f}) {
            for (const FenceApproach& approach : FenceApproaches) {
                const glm::vec3 from = frame.TransformPoint(glm::vec3(approach.from.x, 0.0f, side * approach.from.y));
                ASSERT_GE(FenceDistance(from), _clearance) << segment->gameObject().name << " " << approach.what;
                const float a = glm::radians(approach.angle);
                const glm::vec3 heading = frame.TransformDirection(glm::vec3(std::sin(a), 0.0f, -side * std::cos(a)));
                const std::string crossed = PushFrom(from, heading, PushFrames);
                EXPECT_TRUE(crossed.empty())
                    << segment->gameObject().name << (side > 0 ? " from inside, " : " from outside, ") << approach.what
                    << " at " << approach.angle << " degrees: " << crossed;
                ASSERT_FALSE(segment->WireAreaData().isBroken);
            }
        }
    }

    // From the capacity pad into the nearest segment, and along it.
    CapacityUpgrade* pad = scene().FindObjectOfType<CapacityUpgrade>();
    ASSERT_NE(pad, nullptr);
    const glm::vec3 padCentre = pad->transform().position();
    const std::vector<WireArea*> segments = Segments();
    WireArea* nearest = *std::min_element(segments.begin(), segments.end(), [&](WireArea* a, WireArea* b) {
        return glm::length(a->transform().position() - padCentre) < glm::length(b->transform().position() - padCentre);
    });
    for (const float angle : {0.0f, 30.0f, -30.0f, 60.0f, -60.0f}) {
        const glm::vec3 towards = glm::normalize(nearest->transform().position() - padCentre);
        const float a = glm::radians(angle);
        const glm::vec3 heading(towards.x * std::cos(a) - towards.z * std::sin(a), 0.0f,
                                towards.x * std::sin(a) + towards.z * std::cos(a));
        const std::string crossed = PushFrom(padCentre, heading, 3 * PushFrames);
        EXPECT_TRUE(crossed.empty()) << "from the capacity pad at " << angle << " degrees: " << crossed;
    }
}

TEST_P(FenceHolds, EveryRepairWalkLeavesThePlayerInsideTheFence) {
    PlayLayout();
    // The trash stands so near some segments that it would take the spool before the repair starts.
    TrashArea* trash = scene().FindObjectOfType<TrashArea>();
    ASSERT_NE(trash, nullptr);
    trash->gameObject().SetActive(false);
    for (WireArea* segment : Segments()) {
        const std::string name = segment->gameObject().name;
        const fw::Transform& frame = segment->transform();
        for (const float side : {1.0f, -1.0f}) {
            while (!segment->WireAreaData().isBroken) segment->OnReceiveDamage();
            GiveSpool(*segment->RequiredSource());
            glm::vec3 from = frame.TransformPoint(glm::vec3(0.0f, 0.0f, side * 2.5f));
            from.y = 0.0f;
            player->transform().SetPosition(from);
            const glm::vec3 into = frame.position();
            ASSERT_TRUE(WalkTowards([&] { return into; }, [&] { return walk->IsWalking(); }, 120))
                << name << ": the repair never started";
            LiftFinger();
            for (int32_t f = 0; f < 4 * 60 && walk->IsWalking(); ++f) Frames(1);
            ASSERT_FALSE(walk->IsWalking()) << name;
            ASSERT_FALSE(segment->WireAreaData().isBroken) << name;

            const glm::vec3 end = player->transform().position();
            EXPECT_TRUE(InsideFence(end)) << name << (side > 0 ? " from inside" : " from outside");
            EXPECT_GE(FenceDistance(end), _clearance) << name << ": the walk ends in a barrier";
            // The first steps after it, straight at the fence, leave him inside.
            const std::string crossed =
                PushFrom(end, frame.TransformDirection(glm::vec3(0.0f, 0.0f, -1.0f)), PushFrames);
            EXPECT_TRUE(crossed.empty()) << name << ": after the repair walk, " << crossed;
            EXPECT_TRUE(InsideFence(player->transform().position())) << name << ": after the repair walk";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, FenceHolds, ::testing::Values(0, 1, 2));
