/*
 * Checks which scene changes alter the scene hash and that a move far below its precision does
 * not. Each case rebuilds the same crate with a lid as its child, applies one change and compares
 * the new hash with the one taken at the start.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/assets/SceneHash.h"
#include "platform/physics/BoxCollider.h"
#include "support/EngineFixture.h"

namespace {

class SceneHashTest : public EngineFixture {
protected:
    // The collider supplies a component field to change, and the lid lets a case change something
    // below the root.
    void SetUp() override {
        EngineFixture::SetUp();
        fw::GameObject& crate = scene().CreateObject("crate");
        crate.transform().localPosition = {1.0f, 2.0f, 3.0f};
        crate.AddComponent<fw::BoxCollider>();
        scene().CreateObject("lid", &crate.transform());
    }
    uint64_t Hash() { return fw::SceneHash::Of(scene()); }
    fw::GameObject& Crate() { return *scene().Find("crate"); }
};

TEST_F(SceneHashTest, SeesNamesTransformsAndFieldsButNothingBelowItsPrecision) {
    const uint64_t before = Hash();
    EXPECT_EQ(Hash(), before);
    // A 64-bit hash written in hexadecimal with leading zeros takes 64 / 4 = 16 digits.
    EXPECT_EQ(fw::SceneHash::Text(before).size(), 16u);

    struct Case {
        const char* change;
        std::function<void(fw::GameObject&)> apply;
        bool seen;
    };
    const Case cases[] = {
        {"a move far below the precision", [](fw::GameObject& g) { g.transform().localPosition.x += 1e-5f; }, false},
        {"a move of a centimetre", [](fw::GameObject& g) { g.transform().localPosition.x += 0.01f; }, true},
        {"a turn of a degree", [](fw::GameObject& g) { g.transform().Rotate({0.0f, 1.0f, 0.0f}); }, true},
        {"a scale", [](fw::GameObject& g) { g.transform().localScale.y = 2.0f; }, true},
        {"a new name", [](fw::GameObject& g) { g.name = "box"; }, true},
        {"a child's new name", [](fw::GameObject& g) { g.transform().GetChild(0)->gameObject().name = "top"; }, true},
        {"a component field", [](fw::GameObject& g) { g.GetComponent<fw::BoxCollider>()->isTrigger = true; }, true},
        {"a deactivation", [](fw::GameObject& g) { g.SetActive(false); }, true},
    };
    for (const Case& c : cases) {
        // Rebuilding the scene keeps changes from piling up across cases. The assertion after it
        // also proves that a newly built scene hashes like the first, so object addresses do not
        // enter the hash.
        SetUp();
        ASSERT_EQ(Hash(), before);
        c.apply(Crate());
        EXPECT_EQ(Hash() != before, c.seen) << c.change;
        TearDown();
    }
}

}  // namespace
