#pragma once
// The sandbox scene loaded from its file on a 540 x 960 portrait screen, with a fresh preference store,
// and the taps a player makes on it; OffscreenFixture draws it too.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/app/Window.h"
#include "platform/app/WindowLoop.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "support/Requirement.h"

// A rectangle on the screen in pixels, origin bottom-left.
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 center() const { return (min + max) * 0.5f; }
    glm::vec2 size() const { return max - min; }
};

class SandboxFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fw::PlayerPrefs::OpenInMemory();
        fw::Input::SetScreenSize(540, 960);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        fw::PlayerPrefs::Close();
    }

    static bool LoadSandbox() { return fw::SceneManager::LoadSceneNow("sandbox"); }

    // An active object by its path from a root ("Canvas/StartPanel/StartButton").
    fw::GameObject& Object(const std::string& path) {
        fw::GameObject* object = scene().Find(path);
        if (!object) {
            ADD_FAILURE() << "no active object " << path;
            static auto none = fw::GameObject::CreateDetached("none");
            return *none;
        }
        return *object;
    }

    // Where a UI element shows: an overlay canvas's world space is the screen in pixels.
    ScreenRect RectOnScreen(const std::string& path) {
        const fw::RectTransform* rect = Object(path).GetComponent<fw::RectTransform>();
        if (!rect) {
            ADD_FAILURE() << path << " has no RectTransform";
            return {};
        }
        const auto corners = rect->GetWorldCorners();
        return {glm::vec2(corners[0]), glm::vec2(corners[2])};
    }

    // A tap released where it went down: the event system's click.
    static void Tap(glm::vec2 position) {
        fw::ScriptedInput::Press(position);
        Frames(1);
        fw::ScriptedInput::Release();
        Frames(1);
    }

    void TapStart() { Tap(RectOnScreen("Canvas/StartPanel/StartButton").center()); }
};

// The same, in an offscreen window played as the launcher plays it for a screenshot: frames of exactly
// 1/60 s through the window loop, the screen read back after the last one is drawn. Skips where no GL
// context can be made (fails in CI).
class OffscreenFixture : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        fw::WindowSettings settings;
        settings.headless = true;
        FW_REQUIRE(_window.Open(settings), "no GL context can be made here");
    }
    void TearDown() override {
        _window.Close();
        SandboxFixture::TearDown();
    }

    // `afterFrame` runs after each frame's render, as the launcher's autoplay player does.
    fw::ScreenImage Play(int32_t frames, const std::function<void()>& afterFrame = {}) {
        fw::ScreenImage image;
        int32_t played = 0;
        fw::WindowLoopSettings loop;
        loop.frames = frames;
        loop.fixedFrames = true;
        loop.afterFrame = [&] {
            if (afterFrame) afterFrame();
            if (++played == frames) image = fw::Renderer::ReadScreen();
        };
        EXPECT_TRUE(fw::RunWindowLoop(_window, loop));
        return image;
    }

    fw::Window _window;
};
