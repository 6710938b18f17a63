#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInput.h"
#include "platform/log/Log.h"
#include "support/EngineFixture.h"

namespace {

using fw::Input;
using fw::ScriptedInput;
using fw::TouchPhase;

class InputFrames : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Input::Reset();
        ScriptedInput::Reset();
        // Expected positions depend on this size: SDL measures y downwards from the top and Input
        // upwards from the bottom, so a window y of 200 becomes 960 - 200 = 760.
        Input::SetScreenSize(540, 960);
        // At one pixel per point, window coordinates equal pixels. Setting it here also undoes the
        // scale of 2 that one test chooses.
        fw::SdlInput::SetPixelsPerPoint(1.0f);
    }
    // A test may end with a finger still down, and the reset keeps that finger from reaching the
    // next one.
    void TearDown() override {
        Input::Reset();
        ScriptedInput::Reset();
        EngineFixture::TearDown();
    }
};

// What one frame shows: a single touch's phase, position and delta, and mouse button 0's edges.
struct Step {
    std::string name;
    std::function<void()> before;  // what the script does before the frame
    int touches;
    TouchPhase phase;
    glm::vec2 position;
    glm::vec2 delta;
    bool buttonHeld, buttonDown, buttonUp;
};

// The steps form one continuous run: touches carry over from frame to frame and each delta is
// measured from the step before. A wrong touch count therefore ends the run, as later steps would
// no longer mean anything.
void RunSteps(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A step given nullptr holds an empty function and stands for a frame without new input.
        if (step.before) step.before();
        fw::Engine::RunFrames(1);
        ASSERT_EQ(Input::touchCount(), step.touches);
        EXPECT_EQ(Input::GetMouseButton(0), step.buttonHeld);
        EXPECT_EQ(Input::GetMouseButtonDown(0), step.buttonDown);
        EXPECT_EQ(Input::GetMouseButtonUp(0), step.buttonUp);
        // With no touch there is nothing to read at index 0, and the phase, position and delta in
        // such a step are mere fillers.
        if (step.touches == 0) continue;
        const fw::Touch touch = Input::GetTouch(0);
        EXPECT_EQ(touch.fingerId, 0);
        EXPECT_EQ(touch.phase, step.phase);
        EXPECT_EQ(touch.position, step.position);
        EXPECT_EQ(touch.deltaPosition, step.delta);
        EXPECT_EQ(Input::mousePosition(), step.position);
    }
}

TEST_F(InputFrames, AScriptedFingerGoesThroughBeganStationaryMovedEndedThenIsGone) {
    RunSteps({
        {"press", [] { ScriptedInput::Press({100, 200}); }, 1, TouchPhase::Began, {100, 200}, {0, 0}, true, true, false},
        {"hold", nullptr, 1, TouchPhase::Stationary, {100, 200}, {0, 0}, true, false, false},
        {"move", [] { ScriptedInput::MoveTo({130, 180}); }, 1, TouchPhase::Moved, {130, 180}, {30, -20}, true, false, false},
        {"two moves in a frame add up",
         [] {
             // Both moves fall into one frame, so the delta runs from the previous frame's {130,
             // 180} to the last position: {150 - 130, 190 - 180} = {20, 10}.
             ScriptedInput::MoveTo({140, 180});
             ScriptedInput::MoveTo({150, 190});
         },
         1, TouchPhase::Moved, {150, 190}, {20, 10}, true, false, false},
        {"hold again", nullptr, 1, TouchPhase::Stationary, {150, 190}, {0, 0}, true, false, false},
        {"release", [] { ScriptedInput::Release(); }, 1, TouchPhase::Ended, {150, 190}, {0, 0}, false, false, true},
        {"gone", nullptr, 0, TouchPhase::Began, {}, {}, false, false, false},
    });
}

TEST_F(InputFrames, ATapWithinOneFrameIsBeganThenEndedOnTheNext) {
    RunSteps({
        {"tap",
         [] {
             // Both actions are queued before the frame, yet the release is held back for one.
             // Code that polls once per frame thus sees Began and then Ended, and a quick tap is
             // not lost.
             ScriptedInput::Press({10, 20});
             ScriptedInput::Release();
         },
         1, TouchPhase::Began, {10, 20}, {0, 0}, true, true, false},
        {"released a frame later", nullptr, 1, TouchPhase::Ended, {10, 20}, {0, 0}, false, false, true},
        {"gone", nullptr, 0, TouchPhase::Began, {}, {}, false, false, false},
    });
}

TEST_F(InputFrames, APressAndADragInOneFrameMoveOnTheNext) {
    RunSteps({
        {"press and drag",
         [] {
             // The first frame still reports the point of the press. The move waits for the next
             // one, where it appears as a delta of {40 - 10, 0} = {30, 0}.
             ScriptedInput::Press({10, 10});
             ScriptedInput::MoveTo({40, 10});
         },
         1, TouchPhase::Began, {10, 10}, {0, 0}, true, true, false},
        {"the drag", nullptr, 1, TouchPhase::Moved, {40, 10}, {30, 0}, true, false, false},
    });
}

TEST_F(InputFrames, PointerAxesArePixelDeltaTimesATenth) {
    ScriptedInput::Press({100, 100});
    Frames(1);
    ScriptedInput::MoveTo({150, 80});
    Frames(1);
    // The finger moved by {50, -20} pixels, and a tenth of that is 5 and -2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
    // The axis describes the movement of a single frame, so it falls back to zero when the finger
    // rests.
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);

    fw::LogCapture log;
    // An axis name that is not known reads as zero, and asking twice logs only one line, so
    // polling it each frame does not flood the log.
    EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(InputFrames, TwoFingersGetTheLowestFreeIdsAndOnlyTheFirstDrivesTheMouse) {
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        fw::SdlInput::Translate(e);
    };
    // SDL gives finger positions as fractions of the window with y running down, so this one lands
    // at 0.5 * 540 = 270 and (1 - 0.25) * 960 = 720.
    finger(SDL_FINGERDOWN, 70, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 71, 0.1f, 0.5f);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(270, 720));  // from the top-left in 0..1
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(270, 720));

    finger(SDL_FINGERUP, 70, 0.5f, 0.25f);
    // Two frames are needed: the first reports the lifted finger as Ended, the second drops it and
    // frees its id 0.
    Frames(2);
    finger(SDL_FINGERDOWN, 72, 0.9f, 0.9f);
    finger(SDL_FINGERMOTION, 71, 0.2f, 0.5f);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    // Touches are listed by age and not by id: the finger that stayed down moves up to index 0 but
    // keeps its id 1.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // the freed id comes back
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // The primary pointer was lifted while another finger stayed down, so the new one takes the mouse.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

class MouseAsFinger : public InputFrames {
protected:
    // The default for which stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks mouse events
    // that SDL makes out of touches.
    static void Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        fw::SdlInput::Translate(e);
    }
    // The state is the mask of buttons held during the motion: 0 is a hover, SDL_BUTTON_LMASK a
    // drag with the left button.
    static void Motion(int x, int y, Uint32 state, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = state;
        e.motion.which = which;
        fw::SdlInput::Translate(e);
    }
};

TEST_F(MouseAsFinger, TheLeftButtonIsOneFingerInPixelsFromTheBottomLeft) {
    // A drag from window y 200 to 190 goes up the screen, so the touch moves from 760 to 770 and
    // its y delta is +10.
    RunSteps({
        {"hover moves only the mouse", [] { Motion(50, 60, 0); }, 0, TouchPhase::Began, {}, {}, false, false, false},
        {"left down", [] { Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200); }, 1, TouchPhase::Began, {100, 760},
         {0, 0}, true, true, false},
        {"no motion", nullptr, 1, TouchPhase::Stationary, {100, 760}, {0, 0}, true, false, false},
        {"drag", [] { Motion(110, 190, SDL_BUTTON_LMASK); }, 1, TouchPhase::Moved, {110, 770}, {10, 10}, true, false,
         false},
        {"left up", [] { Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 190); }, 1, TouchPhase::Ended, {110, 770},
         {0, 0}, false, false, true},
        {"gone", nullptr, 0, TouchPhase::Began, {}, {}, false, false, false},
    });
}

TEST_F(MouseAsFinger, HoverRightButtonAndTouchMadeMouseEventsMakeNoTouch) {
    Motion(50, 60, 0);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 60);
    // SDL reports the same contact as a finger event too, so counting this one would double the
    // touch. That it is ignored shows in the mouse position below, which stays at the hover point
    // {50, 960 - 60}, and in button 0 staying up.
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 300, SDL_TOUCH_MOUSEID);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(50, 900));
    // Button numbers differ between the two sides: SDL's right button is 3, while Input calls it
    // 1.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 50, 60);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(MouseAsFinger, WindowPointsScaleToDrawablePixels) {
    fw::SdlInput::SetPixelsPerPoint(2.0f);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    // Both coordinates are scaled before y is flipped: 100 * 2 = 200 and 960 - 200 * 2 = 560.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(200, 560));
}

}  // namespace

TEST_F(InputFrames, AKeyPressIsDownForTheOneFrameAfterItAndNotForItsRepeats) {
    // Translate returns false for a key even though it queues the press, so the return value only
    // tells whether the event concerned a pointer.
    auto key = [](SDL_Keycode sym, bool repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        EXPECT_FALSE(fw::SdlInput::Translate(e)) << "a key is no pointer event";
    };
    key(SDLK_b, false);
    EXPECT_FALSE(Input::GetKeyDown('b')) << "not before the frame's input stage";
    // Calling Update directly runs just the input stage, which is enough to apply the queued key
    // without a whole engine frame.
    Input::Update();
    EXPECT_TRUE(Input::GetKeyDown('b'));
    EXPECT_FALSE(Input::GetKeyDown('c'));
    // While a key is held, SDL keeps sending key-down events with the repeat flag set. This update
    // ends the first press and must not count the repeat as a new one.
    key(SDLK_b, true);
    Input::Update();
    EXPECT_FALSE(Input::GetKeyDown('b')) << "holding the key is one press";
}

namespace {

void SendWindowEvent(Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    fw::SdlInput::Translate(e);
}

void SendAppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    fw::SdlInput::Translate(e);
}

}  // namespace

TEST_F(InputFrames, TheWindowsFocusGoesWithItsLossAMinimiseOrTheBackgroundAndComesBackWithItsReturn) {
    struct Case {
        const char* name;
        std::function<void()> leave;
        std::function<void()> back;
    };
    const Case cases[] = {
        {"focus", [] { SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); },
         [] { SendWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }},
        {"minimise", [] { SendWindowEvent(SDL_WINDOWEVENT_MINIMIZED); },
         [] { SendWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }},
        {"hidden", [] { SendWindowEvent(SDL_WINDOWEVENT_HIDDEN); },
         [] { SendWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }},
        {"background", [] { SendAppEvent(SDL_APP_WILLENTERBACKGROUND); },
         [] { SendAppEvent(SDL_APP_DIDENTERFOREGROUND); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Input::hasFocus());
        c.leave();
        EXPECT_TRUE(Input::hasFocus()) << "the Input stage applies it";
        Frames(1);
        EXPECT_FALSE(Input::hasFocus());
        SendWindowEvent(SDL_WINDOWEVENT_RESTORED);  // says nothing of the focus
        Frames(1);
        EXPECT_FALSE(Input::hasFocus());
        c.back();
        Frames(1);
        EXPECT_TRUE(Input::hasFocus());
    }
    SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(1);
    Input::Reset();
    EXPECT_TRUE(Input::hasFocus());
}

// Nobody lifts a finger held on the screen when a call takes it: losing the focus cancels every contact
// (one that began in that very frame on the next, as any second change), and releases the buttons.
TEST_F(InputFrames, LosingTheFocusCancelsTheHeldContactsAndReleasesTheButtons) {
    ScriptedInput::Press(glm::vec2(100, 100));
    Frames(1);
    Input::QueueMouseButton(1, true);
    Input::QueuePointer(fw::PointerEvent{fw::PointerEvent::Kind::Down, 9, glm::vec2(300, 300)});
    SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}
