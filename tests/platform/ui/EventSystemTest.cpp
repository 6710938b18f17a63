#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/object/Methods.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEvents.h"
#include "UIFixture.h"

namespace {

using fw::EventSystem;
using fw::PointerEventData;
using fw::ScriptedInput;

// Writes every pointer event it receives to one shared journal, as "kind name".
class Recorder : public fw::Behaviour, public fw::IPointerDownHandler, public fw::IDragHandler,
                 public fw::IPointerUpHandler, public fw::IPointerClickHandler {
public:
    // Shared by the recorders of all objects, so that the order of events between two objects can
    // be checked as well.
    static inline std::vector<std::string> journal;
    // Entry i belongs to entry i of the journal as long as the two are cleared together.
    static inline std::vector<PointerEventData> data;

    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }

private:
    void Note(const char* kind, const PointerEventData& e) {
        journal.push_back(std::string(kind) + " " + gameObject().name);
        // A copy, so what was recorded stays as it was at the time of the call.
        data.push_back(e);
    }
};

// The target of a button's bound call.
class ClickCounter : public fw::Behaviour {
public:
    int clicks = 0;
    void Count() { ++clicks; }
};

}  // namespace

// Registers the method under the text that the button test binds, "Count"; the two must stay the
// same.
FW_REGISTER_METHOD(ClickCounter, Count)

namespace {

using Journal = std::vector<std::string>;

class PointerEvents : public UIFixture {
protected:
    void SetUp() override {
        // The base comes first, as MakeCanvas builds on what the fixture sets up.
        UIFixture::SetUp();
        Recorder::journal.clear();
        Recorder::data.clear();
        canvas = &MakeCanvas();
    }
    // An image with a recorder, `position` canvas units from the centre (half a pixel per unit).
    fw::Image& Target(fw::GameObject& parent, const std::string& name, glm::vec2 position = {0, 0},
                      glm::vec2 size = {200, 200}) {
        fw::Image& image = ImageElement(parent, name, position, size);
        image.gameObject().AddComponent<Recorder>();
        return image;
    }
    // Press and release go into separate frames, so one frame sees the finger down and the next
    // sees it lifted.
    static void Tap(glm::vec2 at) {
        ScriptedInput::Press(at);
        fw::Engine::RunFrames(1);
        ScriptedInput::Release();
        fw::Engine::RunFrames(1);
    }
    std::string HitName(glm::vec2 at) const {
        // Raycast gives null where nothing is hit, which becomes "none" so that tests can compare
        // plain names.
        fw::Graphic* hit = EventSystem::Raycast(at);
        return hit ? hit->gameObject().name : "none";
    }
    fw::Canvas* canvas = nullptr;
};

TEST_F(PointerEvents, ThePressedTargetGetsTheDragsAndTheReleaseEvenAfterTheFingerLeavesIt) {
    Target(canvas->gameObject(), "a");  // covers (220..320, 430..530) on screen
    Target(canvas->gameObject(), "b", {400, 0});

    // The finger goes from (270, 480) to (300, 470) and on to (470, 480). Target b covers x 420 to
    // 520, so the last point is over it, yet b hears nothing because a took the press.
    ScriptedInput::Press({270, 480});
    Frames(1);
    EXPECT_EQ(Recorder::journal, Journal{"down a"});
    Frames(1);  // a finger held still sends nothing
    ScriptedInput::MoveTo({300, 470});
    Frames(1);
    ScriptedInput::MoveTo({470, 480});  // over b now
    Frames(1);
    ScriptedInput::Release();
    Frames(1);
    EXPECT_EQ(Recorder::journal, (Journal{"down a", "drag a", "drag a", "up a"}));  // no click: lifted over b

    // Stops the test here if the count is wrong, since the lines below index up to entry 3.
    ASSERT_EQ(Recorder::data.size(), 4u);
    EXPECT_EQ(Recorder::data[1].position, glm::vec2(300, 470));
    // A delta is measured from the previous position, not from the press: 300 - 270 = 30 here,
    // then 470 - 300 = 170.
    EXPECT_EQ(Recorder::data[1].delta, glm::vec2(30, -10));
    EXPECT_EQ(Recorder::data[2].delta, glm::vec2(170, 10));
    EXPECT_EQ(Recorder::data[3].position, glm::vec2(470, 480));
    // The press position stays that of the first touch through the drags and the release.
    for (const PointerEventData& e : Recorder::data) {
        EXPECT_EQ(e.pressPosition, glm::vec2(270, 480));
        EXPECT_EQ(e.pointerId, 0);
    }
    // The release lets go of the pressed object, so nothing is held over into the next touch.
    EXPECT_EQ(EventSystem::pressedObject(), nullptr);
}

TEST_F(PointerEvents, ATapDeliversDownUpAndClickAndAPressOnNothingDeliversNothing) {
    Target(canvas->gameObject(), "a");
    Tap({270, 480});
    EXPECT_EQ(Recorder::journal, (Journal{"down a", "up a", "click a"}));
    Recorder::journal.clear();
    // Well outside the target, which covers 220 to 320 across and 430 to 530 up.
    ScriptedInput::Press({20, 20});
    Frames(1);
    ScriptedInput::MoveTo({270, 480});  // sliding onto a target does not press it
    Frames(1);
    ScriptedInput::Release();
    Frames(1);
    EXPECT_EQ(Recorder::journal, Journal{});
}

TEST_F(PointerEvents, AContactCancelledByTheLostFocusReleasesItsTargetWithoutAClick) {
    Target(canvas->gameObject(), "a");
    ScriptedInput::Press({270, 480});
    Frames(1);
    fw::Input::QueueFocus(false);
    Frames(1);
    EXPECT_EQ(Recorder::journal, (Journal{"down a", "up a"}));
}

TEST_F(PointerEvents, TheTopMostRaycastTargetIsHit) {
    fw::GameObject& root = canvas->gameObject();
    fw::Image& first = ImageElement(root, "first");
    fw::Image& second = ImageElement(root, "second");
    // 40 units are 20 pixels, so the child covers (260..280, 470..490) and leaves the edge point
    // at (290, 500) to its parent.
    fw::Image& child = ImageElement(first.gameObject(), "child of first", {0, 0}, {40, 40});
    const glm::vec2 centre{270, 480}, edge{290, 500};  // the child covers the centre, not the edge

    EXPECT_EQ(HitName(edge), "second");  // a later sibling is over an earlier one
    EXPECT_EQ(HitName(centre), "second");
    // An image that is no raycast target lets the pointer through to what lies below it, though it
    // is still drawn above.
    second.raycastTarget = false;
    EXPECT_EQ(HitName(centre), "child of first");  // a child is over its parent
    EXPECT_EQ(HitName(edge), "first");
    child.SetEnabled(false);
    EXPECT_EQ(HitName(centre), "first");
    // With second still letting pointers through, nothing is left to hit.
    first.gameObject().SetActive(false);
    EXPECT_EQ(HitName(centre), "none");
    // Brought back so that the first canvas again has something to hit, which the later canvas
    // must then win over.
    first.gameObject().SetActive(true);

    // Across canvases: sorting order first, overlay over world space.
    fw::Canvas& above = MakeCanvas("above");
    above.sortingOrder = 1;
    ImageElement(above.gameObject(), "on the upper canvas");
    fw::Canvas& later = MakeCanvas("later");
    ImageElement(later.gameObject(), "on a later canvas of order 0");
    EXPECT_EQ(HitName(centre), "on the upper canvas");
    // Turning off a canvas takes its images out of the hit test, and the equal orders that remain
    // are settled in favour of the canvas made later.
    above.SetEnabled(false);
    EXPECT_EQ(HitName(centre), "on a later canvas of order 0");

    fw::GameObject& cameraObject = scene().CreateObject("camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().localPosition = {0, 0, -10};
    cameraObject.AddComponent<fw::Camera>();
    fw::Canvas& world = MakeCanvas("world", fw::RenderMode::WorldSpace);
    // Higher than any overlay's order here, to show that order does not lift a world canvas above
    // an overlay.
    world.sortingOrder = 5;
    world.transform().localScale = glm::vec3(0.01f);
    ImageElement(world.gameObject(), "in the world", {0, 0}, {200, 200});  // 2 x 2 world units
    EXPECT_EQ(HitName(centre), "on a later canvas of order 0");
    EXPECT_EQ(HitName({10, 10}), "none");  // outside the world label
    // No overlay image reaches this point, so the ray gets through to the label.
    EXPECT_EQ(HitName({250, 450}), "in the world");
}

TEST_F(PointerEvents, AHitOnAnImageReachesTheNearestHandlerAboveIt) {
    fw::Image& panel = Target(canvas->gameObject(), "panel", {0, 0}, {600, 600});
    // The icon has no recorder. It is what the ray hits, and the events climb from it to the
    // panel.
    ImageElement(panel.gameObject(), "icon", {0, 0}, {100, 100});
    Tap({270, 480});
    EXPECT_EQ(Recorder::journal, (Journal{"down panel", "up panel", "click panel"}));
}

TEST_F(PointerEvents, AnInactivePanelStopsReceivingTouches) {
    fw::Image& panel = Target(canvas->gameObject(), "panel");
    panel.gameObject().SetActive(false);
    Tap({270, 480});
    EXPECT_EQ(Recorder::journal, Journal{});

    // Hidden in the middle of a press, it hears neither the drags nor the release.
    panel.gameObject().SetActive(true);
    ScriptedInput::Press({270, 480});
    Frames(1);
    panel.gameObject().SetActive(false);
    // Still inside the panel, so the silence comes from its being inactive and not from the finger
    // leaving it.
    ScriptedInput::MoveTo({280, 480});
    Frames(1);
    ScriptedInput::Release();
    Frames(1);
    EXPECT_EQ(Recorder::journal, Journal{"down panel"});
}

TEST_F(PointerEvents, AButtonIsPressedByATapReleasedOverIt) {
    ClickCounter& counter = scene().CreateObject("counter").AddComponent<ClickCounter>();
    fw::Image& image = ImageElement(canvas->gameObject(), "button");
    fw::Button& button = image.gameObject().AddComponent<fw::Button>();
    // The call is bound by component and method name. The counter sits on an object outside the
    // canvas, so its count can rise through this binding alone.
    button.onClick.calls.push_back({fw::Ref<fw::Component>(&counter), "Count"});

    Tap({270, 480});
    EXPECT_EQ(counter.clicks, 1);

    ScriptedInput::Press({270, 480});
    Frames(1);
    ScriptedInput::MoveTo({10, 10});
    Frames(1);
    ScriptedInput::Release();  // lifted away from the button
    Frames(1);
    EXPECT_EQ(counter.clicks, 1);

    // The same tap that counted at the start must now leave the count at 1.
    button.interactable = false;
    Tap({270, 480});
    EXPECT_EQ(counter.clicks, 1);
}

}  // namespace
