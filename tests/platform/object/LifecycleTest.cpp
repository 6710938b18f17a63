/*
 * Pins down which hooks a component receives, in what order and at what moment, as objects are
 * built, toggled, moved, destroyed and replaced by another scene. A Recorder writes each hook to a
 * shared journal, and most tests compare the whole journal, so an extra hook fails as surely as a
 * missing one. Work that waits for the end of the frame is checked both before and after Frames
 * runs. The later tests cover references, reparenting and lookups in the same scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/Scene.h"
#include "platform/object/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace {

// Shared by all recorders, since the order between components matters. Tests also clear it midway
// to drop the hooks of their own preparation.
std::vector<std::string> journal;

// Writes every hook it receives to the journal as "name.Hook".
class Recorder : public fw::Behaviour {
public:
    explicit Recorder(std::string name = "?") : label(std::move(name)) {}
    std::string label;
    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void Update() override { journal.push_back(label + ".Update"); }
    void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("label", &Recorder::label);
    }
};

// The label goes in before the component can wake, since AddComponent wakes it at once on a live object.
Recorder& AddRecorder(fw::GameObject& object, std::string label) { return object.AddComponent<Recorder>(std::move(label)); }

using Journal = std::vector<std::string>;

class Lifecycle : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        journal.clear();
    }
};

}  // namespace

FW_REGISTER_COMPONENT(Recorder)

TEST_F(Lifecycle, SceneObjectsWakeInFileOrderDepthFirstAfterTheSceneIsBuilt) {
    fw::SceneManager::RegisterBuilder("order", [](fw::Scene& s) {
        fw::GameObject& a = s.CreateObject("a");
        AddRecorder(a, "a1");
        AddRecorder(a, "a2");
        AddRecorder(a.CreateChild("child"), "c");
        AddRecorder(s.CreateObject("b"), "b");
        // Nothing may wake while the scene is still being built.
        EXPECT_TRUE(journal.empty());
    });
    ASSERT_TRUE(fw::SceneManager::LoadSceneNow("order"));
    // Awake and OnEnable come as a pair for each component: a1 is already enabled before a2 wakes,
    // so an OnEnable cannot count on later components being awake.
    EXPECT_EQ(journal, (Journal{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "c.Awake", "c.OnEnable",
                                "b.Awake", "b.OnEnable"}));
    journal.clear();
    Frames(1);
    // In a frame the order is by stage first and by component second: all Starts, then all
    // Updates, then all LateUpdates.
    EXPECT_EQ(journal, (Journal{"a1.Start", "a2.Start", "c.Start", "b.Start", "a1.Update", "a2.Update", "c.Update",
                                "b.Update", "a1.LateUpdate", "a2.LateUpdate", "c.LateUpdate", "b.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnItsFirstActivationAndTogglesEnableAfterwards) {
    fw::GameObject& parent = scene().CreateObject("parent");
    parent.SetActive(false);
    // The child is never switched off itself; it is inactive only through its parent.
    fw::GameObject& child = parent.CreateChild("child");
    AddRecorder(child, "c");
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.activeInHierarchy());

    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable"}));
    parent.SetActive(false);
    parent.SetActive(true);
    // The second activation brings OnEnable alone, as Awake runs once in a component's life.
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(Lifecycle, DisabledBehaviourWakesButIsNotEnabledUntilSwitchedOn) {
    fw::GameObject& object = scene().CreateObject("o");
    object.SetActive(false);
    Recorder& r = AddRecorder(object, "r");
    r.SetEnabled(false);
    object.SetActive(true);
    // Awake depends on the object being active, OnEnable on the component being enabled as well.
    EXPECT_EQ(journal, (Journal{"r.Awake"}));
    Frames(1);
    EXPECT_EQ(journal, (Journal{"r.Awake"}));  // no Start, no Update while disabled
    r.SetEnabled(true);
    // Repeated on purpose: setting the same state again must not produce a second OnEnable.
    r.SetEnabled(true);
    Frames(1);
    // Start was held back through the disabled frame and now runs just before the first Update.
    EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndRunsDisableThenDestroyChildrenFirst) {
    fw::GameObject& parent = scene().CreateObject("parent");
    AddRecorder(parent, "p");
    AddRecorder(parent.CreateChild("child"), "c");
    fw::Ref<fw::GameObject> ref(parent);
    Frames(1);
    journal.clear();

    fw::Destroy(&parent);
    EXPECT_TRUE(ref);  // still there for the rest of the frame
    Frames(1);
    EXPECT_FALSE(ref);
    // The doomed objects still get their full Update and LateUpdate. Only then does the teardown
    // run, with both hooks of the child ahead of those of the parent.
    EXPECT_EQ(journal, (Journal{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "c.OnDisable", "c.OnDestroy",
                                "p.OnDisable", "p.OnDestroy"}));
    EXPECT_TRUE(scene().roots().empty());
}

TEST_F(Lifecycle, DestroyImmediateActsAtOnceAndADisabledComponentGetsOnlyOnDestroy) {
    fw::GameObject& object = scene().CreateObject("o");
    Recorder& r = AddRecorder(object, "r");
    r.SetEnabled(false);
    // Drops the OnDisable caused by the line above. Destroying a component that is already
    // disabled must not send another.
    journal.clear();
    fw::DestroyImmediate(&object);
    EXPECT_EQ(journal, (Journal{"r.OnDestroy"}));
    EXPECT_TRUE(scene().roots().empty());
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    fw::GameObject& object = scene().CreateObject("o");
    Recorder& r = AddRecorder(object, "r");
    fw::Ref<Recorder> ref(r);
    fw::Destroy(&r);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    // Destroying the component must not take its object along, so the root is still there.
    EXPECT_EQ(scene().roots().size(), 1u);
}

TEST_F(Lifecycle, DestroyWithDelayWaitsThatLong) {
    fw::GameObject& object = scene().CreateObject("o");
    fw::Ref<fw::GameObject> ref(object);
    fw::Destroy(&object, 0.5f);
    // At 60 frames a second 0.5 s is 30 frames: after 29 of them about 0.483 s have passed and the
    // object is alive, and the next one removes it.
    Frames(29);
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ComponentAddedDuringPlayWakesAtOnceAndStartsNextFrame) {
    fw::GameObject& object = scene().CreateObject("o");
    Frames(1);
    AddRecorder(object, "late");
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable"}));
    Frames(1);
    // Entries 0 and 1 are the Awake and OnEnable checked above, so Start is the first thing the
    // new frame adds.
    EXPECT_EQ(journal[2], "late.Start");
}

TEST_F(Lifecycle, StaleRefReadsAsNoneEvenWhenItsSlotIsReused) {
    fw::GameObject& a = scene().CreateObject("a");
    fw::Ref<fw::GameObject> stale(a);
    fw::DestroyImmediate(&a);
    fw::GameObject& b = scene().CreateObject("b");  // may take a's slot
    fw::Ref<fw::GameObject> fresh(b);
    // If b did take the slot, a reference that remembered only the slot would now lead to b.
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.Get(), nullptr);
    EXPECT_TRUE(stale == nullptr);
    EXPECT_EQ(fresh.Get(), &b);
    EXPECT_FALSE(stale == fresh);
}

TEST_F(Lifecycle, ReparentingKeepsTheWorldPoseOrTheLocalPose) {
    fw::GameObject& parent = scene().CreateObject("parent");
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().localScale = {2, 2, 2};
    fw::GameObject& child = scene().CreateObject("child");
    child.transform().localPosition = {1, 2, 3};

    child.transform().SetParent(&parent.transform());
    EXPECT_NEAR(child.transform().position().x, 1.0f, 1e-5f);
    // The world x of 1 is kept, so the local x must solve 10 + 2 * x = 1, which gives (1 - 10) / 2
    // = -4.5.
    EXPECT_NEAR(child.transform().localPosition.x, -4.5f, 1e-5f);
    EXPECT_EQ(parent.transform().childCount(), 1);

    // With false the local pose is kept instead: the numbers stay at -4.5 and the object moves in
    // the world.
    child.transform().SetParent(nullptr, false);
    EXPECT_NEAR(child.transform().localPosition.x, -4.5f, 1e-5f);
    EXPECT_EQ(scene().roots().size(), 2u);

    // An object cannot go under its own descendant.
    child.transform().SetParent(&parent.transform());
    // The child is under the parent again, so this call would close a loop. It is refused and the
    // parent stays a root.
    parent.transform().SetParent(&child.transform());
    EXPECT_EQ(parent.transform().parent(), nullptr);
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisablesTheChild) {
    fw::GameObject& hidden = scene().CreateObject("hidden");
    hidden.SetActive(false);
    fw::GameObject& object = scene().CreateObject("o");
    AddRecorder(object, "r");
    object.transform().SetParent(&hidden.transform());
    // The move takes effect inside SetParent, without a frame, and sends the same OnDisable as
    // switching the object off would.
    EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable", "r.OnDisable"}));
}

TEST_F(Lifecycle, SceneLoadHappensAtTheEndOfTheFrameAfterTheOldSceneIsGone) {
    fw::SceneManager::RegisterBuilder("next", [](fw::Scene& s) { AddRecorder(s.CreateObject("n"), "new"); });
    AddRecorder(scene().CreateObject("o"), "old");
    Frames(1);
    journal.clear();
    fw::SceneManager::LoadScene("next");
    // The request is only queued: the old scene stays active and plays its whole frame first.
    EXPECT_EQ(fw::SceneManager::ActiveScene()->name(), "test");
    Frames(1);
    EXPECT_EQ(fw::SceneManager::ActiveScene()->name(), "next");
    // The old scene is torn down completely before anything in the new one wakes. The new object
    // gets no Start or Update in this frame.
    EXPECT_EQ(journal, (Journal{"old.Update", "old.LateUpdate", "old.OnDisable", "old.OnDestroy", "new.Awake",
                                "new.OnEnable"}));
}

TEST_F(Lifecycle, AnUnknownSceneLeavesTheActiveOneInPlace) {
    fw::LogCapture log;
    EXPECT_FALSE(fw::SceneManager::LoadSceneNow("no-such-scene"));
    // A failed load must be noticed before the old scene is torn down, or there would be no scene
    // left to fall back on.
    EXPECT_EQ(fw::SceneManager::ActiveScene()->name(), "test");
    EXPECT_TRUE(log.Contains("no-such-scene"));
}

TEST_F(Lifecycle, FindAndGetComponentFamilyFollowHierarchyOrderAndActivity) {
    fw::GameObject& root = scene().CreateObject("root");
    fw::GameObject& a = root.CreateChild("a");
    fw::GameObject& b = root.CreateChild("b");
    Recorder& ra = AddRecorder(a, "a");
    Recorder& rb = AddRecorder(b, "b");
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &ra);
    a.SetActive(false);
    // With a inactive the search passes over it to b; the argument true brings inactive objects
    // back in.
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &rb);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &ra);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The upward search begins at the object itself, so b's own Transform is found before that of
    // root.
    EXPECT_EQ(b.GetComponentInParent<fw::Transform>(), &b.transform());
    EXPECT_EQ(scene().FindObjectOfType<Recorder>(), &rb);
    EXPECT_EQ(scene().Find("a"), nullptr);  // inactive objects are not found by name
    EXPECT_EQ(scene().Find("b"), &b);
    // A name with slashes is followed as a path down from a root object.
    EXPECT_EQ(scene().Find("root/b"), &b);
}
