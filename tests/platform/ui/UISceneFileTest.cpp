/*
 * Loads a UI scene from JSON text and checks that the named fields arrive in the canvas, rect,
 * image, button and text components. The text goes through the scene loader into a scene of its
 * own, apart from the one the fixture owns. The checks then walk from the root canvas to its
 * children and compare each stored value, without running layout or drawing.
 */
#include <gtest/gtest.h>

#include "platform/assets/AssetProblem.h"
#include "platform/assets/SceneFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "UIFixture.h"

namespace {

class UISceneFile : public UIFixture {};

TEST_F(UISceneFile, ADesignerSetsEveryUIFieldByNameInASceneFile) {
    // Fractions such as 0.5 and 0.25 are exact in binary, so the checks below can compare floats
    // with plain equality.
    const char* text = R"({"kind": "scene", "objects": [
      {"id": "canvas", "name": "Canvas", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"renderMode": "WorldSpace", "sortingOrder": 3, "matchWidthOrHeight": 1}}],
       "children": [
        {"id": "bar", "name": "Bar", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                               "anchoredPosition": [0, -20], "sizeDelta": [-40, 60]}},
          {"type": "Image", "fields": {"color": [1, 0, 0, 0.5], "raycastTarget": false, "type": "Filled",
                                       "fillMethod": "Horizontal", "fillOrigin": 1, "fillAmount": 0.25,
                                       "fillClockwise": false}},
          {"type": "Button", "fields": {"interactable": false}}]},
        {"id": "label", "name": "Label", "components": [
          {"type": "RectTransform"},
          {"type": "Text", "fields": {"text": "LEVEL 3", "fontSize": 60, "alignment": "LowerRight",
                                      "horizontalOverflow": "Overflow", "color": [1, 1, 1, 1]}}]}]}]})";
    fw::Scene loaded("ui");
    const fw::AssetProblems problems = fw::LoadSceneText(text, "scenes/ui.json", loaded);
    // Stops here on a load problem and prints it, because the lines below dereference objects and
    // components that a failed load may not have created.
    ASSERT_TRUE(problems.empty()) << fw::JoinProblems(problems);

    const fw::GameObject& canvasObject = *loaded.roots().at(0);
    const fw::Canvas& canvas = *canvasObject.GetComponent<fw::Canvas>();
    // Enum fields are written as the enumerator's name in the file and must come back as the
    // matching value.
    EXPECT_EQ(canvas.renderMode, fw::RenderMode::WorldSpace);
    EXPECT_EQ(canvas.sortingOrder, 3);
    EXPECT_EQ(canvas.matchWidthOrHeight, 1.0f);

    // Children keep the order of the file: index 0 is the bar and index 1 the label.
    const fw::GameObject& bar = *canvasObject.children().at(0);
    const fw::RectTransform& rect = *bar.GetComponent<fw::RectTransform>();
    EXPECT_EQ(rect.anchorMin, glm::vec2(0, 1));
    EXPECT_EQ(rect.anchorMax, glm::vec2(1, 1));
    EXPECT_EQ(rect.pivot, glm::vec2(0.5f, 1));
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(0, -20));
    // The anchors span the parent's full width, so the x value is relative: -40 makes the bar 40
    // units narrower than its parent, and the sign has to survive loading.
    EXPECT_EQ(rect.sizeDelta, glm::vec2(-40, 60));
    const fw::Image& image = *bar.GetComponent<fw::Image>();
    EXPECT_EQ(image.color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_FALSE(image.raycastTarget);
    EXPECT_EQ(image.type, fw::ImageType::Filled);
    EXPECT_EQ(image.fillMethod, fw::FillMethod::Horizontal);
    EXPECT_EQ(image.fillOrigin, 1);
    EXPECT_EQ(image.fillAmount, 0.25f);
    EXPECT_FALSE(image.fillClockwise);
    EXPECT_FALSE(bar.GetComponent<fw::Button>()->interactable);

    const fw::Text& label = *canvasObject.children().at(1)->GetComponent<fw::Text>();
    EXPECT_EQ(label.text, "LEVEL 3");
    EXPECT_EQ(label.fontSize, 60);
    EXPECT_EQ(label.alignment, fw::TextAnchor::LowerRight);
    EXPECT_EQ(label.horizontalOverflow, fw::HorizontalWrapMode::Overflow);
}

}  // namespace
