/*
 * Loads animator controllers from JSON through the asset database and checks both outcomes. The
 * first test plays the example character on a matching hierarchy, moving it from idle to walk to
 * an attack on a second layer, and follows poses and event parameters along the way. Its phases
 * build on each other, so their order and frame counts matter. The second writes a faulty
 * controller to a temporary folder and checks that loading fails with an error that points to the
 * wrong field.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/anim/Anim.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/math/Math.h"
#include "platform/object/Methods.h"
#include "support/EngineFixture.h"

namespace {

// The character's side of its animation events.
class CharacterEvents : public fw::Behaviour {
public:
    std::vector<std::string> steps;
    std::vector<int32_t> hits;
    // Handlers take no arguments and fetch the event from the animator. firingEvent is null
    // outside a handler, so this may be read only while the event is being fired.
    void OnStep() { steps.push_back(GetComponent<fw::Animator>()->firingEvent()->stringParameter); }
    void OnAttackHit() { hits.push_back(GetComponent<fw::Animator>()->firingEvent()->intParameter); }
};
FW_REGISTER_METHOD(CharacterEvents, OnStep)
FW_REGISTER_METHOD(CharacterEvents, OnAttackHit)

class AnimatorControllerFileTest : public EngineFixture {};

TEST_F(AnimatorControllerFileTest, TheExampleCharacterLoadsWalksAndSwingsItsArmOnTheMaskedLayer) {
    fw::AssetProblems problems;
    const fw::Ref<fw::AnimatorController> controller =
        fw::AssetDatabase::Load<fw::AnimatorController>("animations/test_character.json", &problems);
    // The message is built only when the assertion fails, and the check for an empty list keeps
    // front() from being called with no problems recorded.
    ASSERT_TRUE(controller) << (problems.empty() ? "" : problems.front().message);
    ASSERT_EQ(controller->layers.size(), 2u);

    fw::GameObject& hero = scene().CreateObject("hero");
    // Curves find their transforms by path, so these names and their nesting have to match the
    // paths in the file.
    fw::Transform& body = hero.CreateChild("Body").transform();
    fw::Transform& arm = body.gameObject().CreateChild("ArmR").transform();
    CharacterEvents& events = hero.AddComponent<CharacterEvents>();
    fw::Animator& animator = hero.AddComponent<fw::Animator>();
    animator.controller = controller;
    fw::LogCapture log;

    Frames(30);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_GT(body.localPosition.y, 1.0f);  // bobbing up

    animator.SetBool("shouldWalk", true);
    animator.SetFloat("animRate", 0.5f);
    Frames(121);  // the 0.1 s fade, then 2 s at half rate: one walk cycle
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_NEAR(fw::EulerAngles(body.localRotation).x, 10.0f, 0.01f);
    EXPECT_EQ(events.steps, (std::vector<std::string>{"left", "right"}));

    const int32_t attack = animator.GetLayerIndex("Attack");
    ASSERT_EQ(attack, 1);
    // A layer with weight 0 fires no events, so the weight has to be up before the swing reaches
    // its hit.
    animator.SetLayerWeight(attack, 1.0f);
    animator.SetTrigger("shouldAttack");
    // One frame takes the trigger and starts the transition; the other twelve make up the 0.2 s.
    Frames(13);  // 0.2 s into the swing
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(attack).IsName("Swing"));
    EXPECT_EQ(events.hits, (std::vector<int32_t>{3}));
    EXPECT_NEAR(fw::Angle(arm.localRotation, fw::Euler(0.0f, 0.0f, -90.0f)), 0.0f, 1.0f);
    EXPECT_GT(body.localPosition.y, 0.9f);  // the swing's body curve is outside the layer's mask

    Frames(40);  // the swing ends and fades back to the empty state
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(attack).IsName("Empty"));
    EXPECT_FALSE(animator.IsInTransition(attack));
    // This is the identity rotation, the one the arm had when the animator was bound to it.
    EXPECT_NEAR(fw::Angle(arm.localRotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), 0.0f, 0.01f);
    EXPECT_EQ(events.hits.size(), 1u);
    // Names that match nothing, such as a curve path or an event handler, are logged as warnings,
    // so an empty log shows that the file and this hierarchy agree.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

TEST_F(AnimatorControllerFileTest, AnUnknownCurvePropertyIsReportedWhereItIsWritten) {
    const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "anim-assets";
    std::filesystem::create_directories(root / "animations");
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it.
    std::ofstream(root / "animations" / "bad.json") << R"({"kind": "data", "type": "AnimatorController", "fields": {
        "clips": [{"name": "wave", "curves": [{"path": "Arm", "property": "localRotation.z"}]}]}})";
    // Makes the relative path passed to Load resolve inside the temporary folder.
    fw::AssetDatabase::SetRoot(root);

    fw::AssetProblems problems;
    EXPECT_FALSE(fw::AssetDatabase::Load<fw::AnimatorController>("animations/bad.json", &problems));
    ASSERT_EQ(problems.size(), 1u);
    // A JSON pointer with zero-based indices: the first curve of the first clip.
    EXPECT_EQ(problems[0].pointer, "/fields/clips/0/curves/0/property");
    // The message has to offer the accepted property name, not just reject the one it found.
    EXPECT_NE(problems[0].message.find("localEulerAngles.z"), std::string::npos);
}

}  // namespace
