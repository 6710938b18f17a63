/*
 * Drives the fixed, floating, dynamic and variable joysticks with scripted touches and checks the
 * events they raise, the direction they report and where base and knob end up. Build puts a
 * joystick on a canvas in the fixture's scene and runs its first frame; a test then scripts a
 * press, move or release and runs a frame for the joystick to hear it. The fixture's recorder
 * collects the events, so tests that loop over cases call Restart and build anew for each. The
 * last two tests call the pointer handlers directly, for set-ups that touches cannot reach.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "input/DynamicJoystick.h"
#include "input/FixedJoystick.h"
#include "input/FloatingJoystick.h"
#include "input/Joystick.h"
#include "input/VariableJoystick.h"
#include "input/InputFixture.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/object/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

using Events = std::vector<std::string>;

// The background's radius in screen pixels: 200 canvas units across at a canvas scale of 0.5.
constexpr float RadiusPixels = 50.0f;
// The screen's centre, where the background of a fixed joystick sits.
constexpr glm::vec2 Centre{270.0f, 480.0f};

// A joystick as the game's input area holds it: a full-screen touch area carrying the joystick, a
// background of 200 x 200 units at the centre and a knob of 100 x 100 inside it.
class JoystickTest : public InputFixture {
protected:
    // The joystick belongs to the current scene, so the returned reference must not be used after
    // Restart.
    template <class T>
    T& Build(void (*configure)(T&) = nullptr) {
        fw::GameObject& canvas = scene().CreateObject("Canvas");
        canvas.AddComponent<fw::RectTransform>();
        canvas.AddComponent<fw::Canvas>();
        fw::GameObject& area = canvas.CreateChild("InputPanel");
        fw::RectTransform& areaRect = area.AddComponent<fw::RectTransform>();
        // Anchors at opposite corners with no extra size stretch the area over the whole canvas,
        // so a touch anywhere on the screen reaches the joystick, even far from its base.
        areaRect.anchorMin = {0, 0};
        areaRect.anchorMax = {1, 1};
        areaRect.sizeDelta = {0, 0};
        area.AddComponent<fw::Image>();
        T& joystick = area.AddComponent<T>();
        joystick.background = &Element(area, "Background", {200, 200});
        joystick.handle = &Element(joystick.background->gameObject(), "Handle", {100, 100});
        // Runs once the parts are attached but before the first frame, so the values it sets stand
        // for a designer's and pass through the joystick's own set-up. Values set after Build
        // returns skip that step.
        if (configure) configure(joystick);
        Frames(1);  // the first frame sets the joystick up
        return joystick;
    }

    // The anchors keep their defaults, which centre the element in its parent; the tests count on
    // this for the base of a fixed joystick.
    static fw::RectTransform& Element(fw::GameObject& parent, const std::string& name, glm::vec2 size) {
        fw::GameObject& object = parent.CreateChild(name);
        fw::RectTransform& rect = object.AddComponent<fw::RectTransform>();
        rect.sizeDelta = size;
        object.AddComponent<fw::Image>();
        return rect;
    }

    // These are screen pixels, whereas anchoredPosition is in canvas units, two to a pixel: the
    // base's radius is 50 here and 100 there.
    static glm::vec2 ScreenPosition(const fw::RectTransform& rect) { return glm::vec2(rect.position()); }
    // A point `radii` background radii from the screen's centre.
    static glm::vec2 FromCentre(glm::vec2 radii) { return Centre + radii * RadiusPixels; }

    // Presses at the background's centre, then drags to `radii` from it.
    static void PressAndDrag(glm::vec2 radii) {
        // The press gets a frame of its own so that the move arrives as a separate drag. Pressing
        // already records a zero drag for a centred base, which is why tests read the last drag
        // recorded.
        fw::ScriptedInput::Press(Centre);
        Frames(1);
        fw::ScriptedInput::MoveTo(FromCentre(radii));
        Frames(1);
    }
};

// A unit direction `degrees` clockwise from straight up.
glm::vec2 FromUp(float degrees) {
    // Sine gives x and cosine y because the angle starts at up: 0 gives (0, 1), 90 gives (1, 0)
    // and -135 about (-0.71, -0.71).
    const float radians = glm::radians(degrees);
    return {std::sin(radians), std::cos(radians)};
}

TEST_F(JoystickTest, TheDeadZoneZeroesSmallInputsAndLongOnesAreCutToUnitLength) {
    struct Case {
        float magnitude;
        glm::vec2 direction;
    };
    // A vector of unit length, so each case's magnitude is the drag's length in radii.
    const glm::vec2 way{0.6f, 0.8f};
    // Past the dead zone the input is passed on as it is, not rescaled from the zone's edge: 0.5
    // stays 0.5 although the zone ends at 0.2.
    for (const Case& c : {Case{0.15f, {0, 0}}, Case{0.5f, way * 0.5f}, Case{1.8f, way}}) {
        SCOPED_TRACE(c.magnitude);
        Restart();
        FixedJoystick& joystick = Build<FixedJoystick>([](FixedJoystick& j) {
            j.deadZone = 0.2f;
            // The range scales only the knob's travel and not the reported direction: at magnitude
            // 0.5 the direction is (0.3, 0.4) and the knob sits at (24, 32) units.
            j.handleRange = 0.8f;
        });
        PressAndDrag(way * c.magnitude);
        ExpectVec2Near(recorder->drags.back(), c.direction);
        ExpectVec2Near(joystick.Direction(), c.direction);
        // The knob shows the reported input: centred in the dead zone, at radius x handleRange at most.
        ExpectVec2Near(joystick.handle->anchoredPosition, c.direction * 100.0f * 0.8f);
    }
}

TEST_F(JoystickTest, AxisOptionsKeepOnlyTheChosenAxis) {
    struct Case {
        AxisOptions axis;
        glm::vec2 direction;
    };
    for (const Case& c : {Case{AxisOptions::Both, {0.3f, 0.4f}}, Case{AxisOptions::Horizontal, {0.3f, 0.0f}},
                          Case{AxisOptions::Vertical, {0.0f, 0.4f}}}) {
        SCOPED_TRACE(int(c.axis));
        Restart();
        FixedJoystick& joystick = Build<FixedJoystick>();
        // Set after the first frame, so the setter has to take effect on the next drag without a
        // new set-up.
        joystick.SetAxisOptions(c.axis);
        PressAndDrag({0.3f, 0.4f});
        ExpectVec2Near(recorder->drags.back(), c.direction);
        // The knob follows the filtered input and not the finger: with the horizontal axis alone
        // it sits at (30, 0) units.
        ExpectVec2Near(joystick.handle->anchoredPosition, c.direction * 100.0f);
    }
}

TEST_F(JoystickTest, SnappingWithBothAxesReportsEightDirections) {
    struct Case {
        float degreesFromUp;
        glm::vec2 direction;
    };
    // Each axis snaps to -1, 0 or 1 by the angle: at 10 degrees the sideways part drops out, at 30
    // both count, at 80 the upward part drops out. Diagonals come out as (1, 1), longer than unit
    // length.
    for (const Case& c : {Case{30, {1, 1}}, Case{10, {0, 1}}, Case{80, {1, 0}}, Case{-135, {-1, -1}},
                          Case{180, {0, -1}}, Case{-100, {-1, 0}}}) {
        SCOPED_TRACE(c.degreesFromUp);
        Restart();
        FixedJoystick& joystick = Build<FixedJoystick>([](FixedJoystick& j) {
            j.snapX = true;
            j.snapY = true;
        });
        // Half a radius, so a reported 1 can only come from snapping and not from a drag that
        // reached the edge.
        PressAndDrag(FromUp(c.degreesFromUp) * 0.5f);
        ExpectVec2Near(joystick.Direction(), c.direction);
        ExpectVec2Near(recorder->drags.back(), c.direction);
    }
}

TEST_F(JoystickTest, SnappingOnOneAxisGivesTheSignAndAZeroComponentStaysZero) {
    FixedJoystick& joystick = Build<FixedJoystick>([](FixedJoystick& j) {
        j.axisOptions = AxisOptions::Horizontal;
        j.snapX = true;
        j.snapY = true;
    });
    // The drag is about (-0.09, 0.49). With both axes so small a sideways part would snap to 0; on
    // one axis its sign alone counts and gives -1. The vertical part is already zeroed by the axis
    // option and must not snap to 1.
    PressAndDrag(FromUp(-10) * 0.5f);
    ExpectVec2Near(joystick.Direction(), {-1, 0});
}

TEST_F(JoystickTest, PointerDownRaisesTheDragThenThePressAndPointerUpOnlyTheRelease) {
    FixedJoystick& joystick = Build<FixedJoystick>();
    // Pressed away from the centre, so the drag raised by the press carries a real value, and
    // listeners already have the direction when the press reaches them.
    fw::ScriptedInput::Press(FromCentre({0.5f, 0}));
    Frames(1);
    EXPECT_EQ(recorder->events, (Events{"drag", "press"}));
    ExpectVec2Near(recorder->drags[0], {0.5f, 0});

    Frames(1);  // a finger held still raises nothing
    fw::ScriptedInput::MoveTo(FromCentre({0, -0.25f}));
    Frames(1);
    EXPECT_EQ(recorder->events, (Events{"drag", "press", "drag"}));
    ExpectVec2Near(recorder->drags[1], {0, -0.25f});

    // No zero drag announces the release: a listener that keeps the last drag value has to clear
    // it on the release event itself, though the joystick's own direction and knob do return to
    // zero.
    fw::ScriptedInput::Release();
    Frames(1);
    EXPECT_EQ(recorder->events, (Events{"drag", "press", "drag", "release"}));
    ExpectVec2Near(joystick.Direction(), {0, 0});
    ExpectVec2Near(joystick.handle->anchoredPosition, {0, 0});
}

TEST_F(JoystickTest, AFixedJoystickNeverMovesItsBase) {
    FixedJoystick& joystick = Build<FixedJoystick>();
    const glm::vec2 placed = ScreenPosition(*joystick.background);
    ExpectVec2Near(placed, Centre);
    // Two radii left of the base and one above it: the press lands outside the background but
    // still on the touch area.
    fw::ScriptedInput::Press(FromCentre({-2, 1}));
    Frames(1);
    fw::ScriptedInput::MoveTo(FromCentre({3, 3}));
    Frames(1);
    ExpectVec2Near(ScreenPosition(*joystick.background), placed);
    fw::ScriptedInput::Release();
    Frames(1);
    EXPECT_TRUE(joystick.background->gameObject().activeSelf());
    ExpectVec2Near(ScreenPosition(*joystick.background), placed);
}

TEST_F(JoystickTest, AFloatingJoystickAppearsUnderTheFingerAndHidesOnRelease) {
    FloatingJoystick& joystick = Build<FloatingJoystick>();
    EXPECT_FALSE(joystick.background->gameObject().activeSelf());

    const glm::vec2 finger{100, 200};
    fw::ScriptedInput::Press(finger);
    // The base moves under the finger before the input is worked out, so the first drag is zero
    // wherever the press lands.
    Frames(1);
    EXPECT_TRUE(joystick.background->gameObject().activeSelf());
    ExpectVec2Near(ScreenPosition(*joystick.background), finger);
    ExpectVec2Near(recorder->drags.back(), {0, 0});

    // Far beyond the base it stays put: only the dynamic kind follows.
    fw::ScriptedInput::MoveTo(finger + glm::vec2(2.5f * RadiusPixels, 0));
    // The finger is now 2.5 radii from the base, and the input is cut to length 1.
    Frames(1);
    ExpectVec2Near(ScreenPosition(*joystick.background), finger);
    ExpectVec2Near(recorder->drags.back(), {1, 0});

    fw::ScriptedInput::Release();
    Frames(1);
    EXPECT_FALSE(joystick.background->gameObject().activeSelf());
    EXPECT_EQ(recorder->events.back(), "release");
}

TEST_F(JoystickTest, ADynamicJoystickDraggedBeyondTheThresholdPullsItsBaseAlong) {
    DynamicJoystick& joystick = Build<DynamicJoystick>();
    EXPECT_FALSE(joystick.background->gameObject().activeSelf());
    const glm::vec2 finger{200, 300};
    fw::ScriptedInput::Press(finger);
    Frames(1);
    ExpectVec2Near(ScreenPosition(*joystick.background), finger);

    // Half a radius is less than the default threshold of 1.
    fw::ScriptedInput::MoveTo(finger + glm::vec2(0.5f * RadiusPixels, 0));
    Frames(1);
    ExpectVec2Near(ScreenPosition(*joystick.background), finger);  // within the threshold: no follow

    // The base moves by what exceeds the threshold: 2.5 - 1 = 1.5 radii, or 75 pixels, from x 200
    // to 275. The finger at 325 is then exactly one radius away, so the input is 1 and the knob
    // sits at the rim, 100 units out.
    fw::ScriptedInput::MoveTo(finger + glm::vec2(2.5f * RadiusPixels, 0));
    Frames(1);
    ExpectVec2Near(ScreenPosition(*joystick.background), finger + glm::vec2(1.5f * RadiusPixels, 0));
    ExpectVec2Near(recorder->drags.back(), {1, 0});
    ExpectVec2Near(joystick.handle->anchoredPosition, {100, 0});

    fw::ScriptedInput::Release();
    Frames(1);
    EXPECT_FALSE(joystick.background->gameObject().activeSelf());
}

TEST_F(JoystickTest, AVariableJoystickBehavesAsItsMode) {
    struct Case {
        JoystickType type;
        // Whether the base is visible while no finger is down, checked both before the press and
        // after the release.
        bool shownIdle;
        glm::vec2 baseAfterPress;  // screen position
        glm::vec2 baseAfterDrag;
    };
    const glm::vec2 finger{200, 300};
    const glm::vec2 far = finger + glm::vec2(2.5f * RadiusPixels, 0);
    for (const Case& c : {Case{JoystickType::Fixed, true, Centre, Centre},
                          Case{JoystickType::Floating, false, finger, finger},
                          Case{JoystickType::Dynamic, false, finger, finger + glm::vec2(1.5f * RadiusPixels, 0)}}) {
        SCOPED_TRACE(int(c.type));
        Restart();
        VariableJoystick& joystick = Build<VariableJoystick>();
        // The mode changes after the set-up, and no frame runs before the next check, so SetMode
        // itself has to show or hide the base.
        joystick.SetMode(c.type);
        EXPECT_EQ(joystick.background->gameObject().activeSelf(), c.shownIdle);
        fw::ScriptedInput::Press(finger);
        Frames(1);
        EXPECT_TRUE(joystick.background->gameObject().activeSelf());
        ExpectVec2Near(ScreenPosition(*joystick.background), c.baseAfterPress);
        fw::ScriptedInput::MoveTo(far);
        Frames(1);
        ExpectVec2Near(ScreenPosition(*joystick.background), c.baseAfterDrag);
        fw::ScriptedInput::Release();
        Frames(1);
        EXPECT_EQ(joystick.background->gameObject().activeSelf(), c.shownIdle);
        // The modes differ only in where the base is and when it shows; what listeners hear is the
        // same sequence for all three.
        EXPECT_EQ(recorder->events, (Events{"drag", "press", "drag", "release"}));
    }
}

TEST_F(JoystickTest, SwitchingAVariableJoystickToFixedPutsItsBaseBackAndShowsIt) {
    VariableJoystick& joystick = Build<VariableJoystick>([](VariableJoystick& j) {
        j.joystickType = JoystickType::Dynamic;
        // Off the centre on purpose: -300 and -500 units are 150 and 250 pixels, which puts the
        // base at (120, 230). Returning to this spot can so be told from merely centring it.
        j.background->anchoredPosition = {-300, -500};
    });
    const glm::vec2 placed = ScreenPosition(*joystick.background);
    EXPECT_FALSE(joystick.background->gameObject().activeSelf());
    // This moves the base under the finger, and the release hides it without moving it back, so
    // SetMode has both to undo.
    fw::ScriptedInput::Press({400, 700});
    Frames(1);
    fw::ScriptedInput::Release();
    Frames(1);
    joystick.SetMode(JoystickType::Fixed);
    EXPECT_TRUE(joystick.background->gameObject().activeSelf());
    ExpectVec2Near(ScreenPosition(*joystick.background), placed);
}

TEST_F(JoystickTest, NegativeRangesAndThresholdsAreStoredAsTheirAbsoluteValue) {
    FixedJoystick& fixed = Build<FixedJoystick>();
    fixed.SetHandleRange(-2);
    fixed.SetDeadZone(-0.25f);
    // Exact comparison is fine here, as 2, 0.25 and 1.5 have exact float values.
    EXPECT_EQ(fixed.HandleRange(), 2);
    EXPECT_EQ(fixed.DeadZone(), 0.25f);
    // This joystick and the variable one below have no canvas or parts. No frame runs after they
    // are added, so their set-up does not come into play and only the setters are tested.
    DynamicJoystick& dynamic = scene().CreateObject("dynamic").AddComponent<DynamicJoystick>();
    dynamic.SetMoveThreshold(-1.5f);
    EXPECT_EQ(dynamic.MoveThreshold(), 1.5f);
    VariableJoystick& variable = scene().CreateObject("variable").AddComponent<VariableJoystick>();
    variable.SetMoveThreshold(-1.5f);
    EXPECT_EQ(variable.MoveThreshold(), 1.5f);
}

TEST_F(JoystickTest, NegativeDesignerValuesAreMadeAbsoluteOnTheFirstFrame) {
    FixedJoystick& fixed = Build<FixedJoystick>([](FixedJoystick& j) {
        // Written straight to the field, past the setter that would take the absolute value; the
        // set-up on the first frame has to do it instead.
        j.handleRange = -0.5f;
        j.deadZone = -0.2f;
    });
    EXPECT_EQ(fixed.handleRange, 0.5f);
    EXPECT_EQ(fixed.deadZone, 0.2f);
    // 0.15 lies below 0.2, but above a dead zone left at -0.2, which would let every drag through.
    PressAndDrag({0.15f, 0});
    ExpectVec2Near(fixed.Direction(), {0, 0});  // inside the dead zone
}

// A negative threshold would throw the base past the finger on every drag: the dynamic joystick and
// the variable one in its dynamic mode both read it as its absolute value.
TEST_F(JoystickTest, ANegativeDesignerThresholdDoesNotMakeTheBaseFollowWithinIt) {
    for (bool variable : {false, true}) {
        SCOPED_TRACE(variable ? "variable" : "dynamic");
        Restart();
        // The cast gives both branches the common type Joystick; the two joystick classes do not
        // convert to each other, so the conditional would not compile without it.
        Joystick& joystick = variable ? static_cast<Joystick&>(Build<VariableJoystick>([](VariableJoystick& j) {
            j.joystickType = JoystickType::Dynamic;
            j.moveThreshold = -1;
        }))
                                      : Build<DynamicJoystick>([](DynamicJoystick& j) { j.moveThreshold = -1; });
        const glm::vec2 finger{200, 300};
        fw::ScriptedInput::Press(finger);
        Frames(1);
        // Half a radius is within a threshold of 1. Taken as -1, it would give an excess of 0.5 +
        // 1 = 1.5 radii and move the base 75 pixels, past the finger that is only 25 away.
        fw::ScriptedInput::MoveTo(finger + glm::vec2(0.5f * RadiusPixels, 0));
        Frames(1);
        ExpectVec2Near(ScreenPosition(*joystick.background), finger);
    }
}

TEST_F(JoystickTest, AJoystickOutsideACanvasReportsItOnceAndIgnoresThePointer) {
    fw::LogCapture log;
    // Put together by hand because Build would supply the canvas that has to be absent here.
    fw::GameObject& object = scene().CreateObject("Joystick");
    object.AddComponent<fw::RectTransform>();
    FloatingJoystick& joystick = object.AddComponent<FloatingJoystick>();
    joystick.background = &Element(object, "Background", {200, 200});
    joystick.handle = &Element(joystick.background->gameObject(), "Handle", {100, 100});
    // Several frames, so that an error repeated on each would be counted more than once.
    Frames(3);
    ASSERT_EQ(log.Count("The Joystick is not placed inside a canvas"), 1);
    EXPECT_EQ(log.lines().back().level, fw::LogLevel::Error);

    fw::PointerEventData data;
    data.position = {300, 300};
    joystick.OnPointerDown(data);
    joystick.OnDrag(data);
    joystick.OnPointerUp(data);
    // Even the press and the release stay silent, not only the drags that need the canvas to be
    // worked out.
    EXPECT_TRUE(recorder->events.empty());
    ExpectVec2Near(joystick.Direction(), {0, 0});
}

TEST_F(JoystickTest, AFailedScreenConversionPlacesAFloatingBaseAtTheOrigin) {
    FloatingJoystick& joystick = Build<FloatingJoystick>();
    // A start away from the origin, so that the zero expected at the end shows the base was really
    // placed there and not just left alone.
    joystick.background->anchoredPosition = {50, 50};
    // Turned edge-on to the screen, the touch area has no point under any finger.
    joystick.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // The event is handed to the joystick directly, since a scripted touch could not hit an area
    // seen edge-on.
    fw::PointerEventData data;
    data.position = {100, 200};
    joystick.OnPointerDown(data);
    ExpectVec2Near(joystick.background->anchoredPosition, {0, 0});
}

}  // namespace
