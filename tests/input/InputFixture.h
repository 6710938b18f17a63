#pragma once
// A test on a 540 x 960 screen (canvas scale 0.5) with a recorder of the three input events.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "input/InputBase.h"
#include "platform/input/Input.h"
#include "support/EngineFixture.h"

// Writes down every input event it hears, in order: "press", "drag" (with its value) and "release".
class InputRecorder : public fw::Behaviour {
public:
    std::vector<std::string> events;
    std::vector<glm::vec2> drags;

    void OnEnable() override {
        InputBase::OnInputPressed.Add(this, &InputRecorder::OnPressed);
        InputBase::OnInputReleased.Add(this, &InputRecorder::OnReleased);
        InputBase::OnInputDrag.Add(this, &InputRecorder::OnDrag);
    }
    void OnDisable() override {
        InputBase::OnInputPressed.Remove(this, &InputRecorder::OnPressed);
        InputBase::OnInputReleased.Remove(this, &InputRecorder::OnReleased);
        InputBase::OnInputDrag.Remove(this, &InputRecorder::OnDrag);
    }

    void OnPressed() { events.push_back("press"); }
    void OnReleased() { events.push_back("release"); }
    void OnDrag(glm::vec2 value) {
        events.push_back("drag");
        drags.push_back(value);
    }

    void Clear() {
        events.clear();
        drags.clear();
    }
};

class InputFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fw::Input::SetScreenSize(540, 960);
        recorder = &scene().CreateObject("recorder").AddComponent<InputRecorder>();
    }
    void TearDown() override {
        fw::Input::SetScreenSize(fw::Input::DefaultScreenWidth, fw::Input::DefaultScreenHeight);
        EngineFixture::TearDown();
    }

    // A fresh scene and recorder for the next case of a table.
    void Restart() {
        TearDown();
        SetUp();
    }

    InputRecorder* recorder = nullptr;
};

inline void ExpectVec2Near(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}
