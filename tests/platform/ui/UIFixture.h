/*
 * Builds small UI trees for tests on a fixed portrait screen. A test makes a canvas first, then
 * hangs elements below its game object or below one another. The screen size is static state that
 * outlives a test, so set-up changes it and teardown puts it back.
 */
#pragma once
// A test with an empty scene on a 540 x 960 screen (canvas scale 0.5), and helpers that build UI trees.

#include <string>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

class UIFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // At a scale of 0.5 this screen spans 1080 x 1920 canvas units.
        fw::Input::SetScreenSize(540, 960);
    }
    void TearDown() override {
        // Without this, a later test that relies on the default size would run on the small
        // screen.
        fw::Input::SetScreenSize(fw::Input::DefaultScreenWidth, fw::Input::DefaultScreenHeight);
        EngineFixture::TearDown();
    }

    fw::Canvas& MakeCanvas(const std::string& name = "canvas",
                           fw::RenderMode mode = fw::RenderMode::ScreenSpaceOverlay) {
        fw::GameObject& object = scene().CreateObject(name);
        object.AddComponent<fw::RectTransform>();
        fw::Canvas& canvas = object.AddComponent<fw::Canvas>();
        canvas.renderMode = mode;
        return canvas;
    }

    // A fixed-size element centred on its anchor point, `position` canvas units from the parent's centre.
    static fw::RectTransform& Element(fw::GameObject& parent, const std::string& name, glm::vec2 position = {0, 0},
                                      glm::vec2 size = {100, 100}) {
        fw::GameObject& object = parent.CreateChild(name);
        fw::RectTransform& rect = object.AddComponent<fw::RectTransform>();
        // Anchors and pivot keep their defaults; sizeDelta is the full size only while the anchors
        // meet in one point.
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }

    static fw::Image& ImageElement(fw::GameObject& parent, const std::string& name, glm::vec2 position = {0, 0},
                                   glm::vec2 size = {100, 100}) {
        return Element(parent, name, position, size).gameObject().AddComponent<fw::Image>();
    }
};
