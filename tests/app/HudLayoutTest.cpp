// The in-game HUD as it is drawn on the 540 x 960 screen: at every balance up to the largest the panel
// shows with one decimal, the panels keep apart and every text stays on the screen and inside its
// panel; and the screen's layers stack as the look has them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SandboxFixture.h"
#include "core/GameManager.h"
#include "economy/MoneyManager.h"
#include "guidance/IndicationManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace {

bool RectsOverlap(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool RectInside(const ScreenRect& inner, const ScreenRect& outer) {
    constexpr float Slack = 0.5f;
    return inner.min.x >= outer.min.x - Slack && inner.min.y >= outer.min.y - Slack &&
           inner.max.x <= outer.max.x + Slack && inner.max.y <= outer.max.y + Slack;
}

class HudLayout : public OffscreenFixture {
protected:
    void SetUp() override {
        OffscreenFixture::SetUp();
        ASSERT_TRUE(fw::SceneManager::LoadSceneNow("game"));
        Play(1);
        GameManager::Instance()->StartGame();
        Play(1);
    }

    // Where a label's laid-out lines show, in pixels.
    static ScreenRect TextOnScreen(const fw::Text& text) {
        const fw::Rect bounds = text.textBounds();
        const glm::mat4 toWorld = text.rectTransform()->localToWorldMatrix();
        const glm::vec2 a(toWorld * glm::vec4(bounds.x, bounds.y, 0.0f, 1.0f));
        const glm::vec2 b(toWorld * glm::vec4(bounds.x + bounds.width, bounds.y + bounds.height, 0.0f, 1.0f));
        return {glm::min(a, b), glm::max(a, b)};
    }
};

TEST_F(HudLayout, PanelsKeepApartAndTextsStayOnTheScreenAtEveryBalance) {
    const std::vector<std::string> panels = {"Canvas/MainPanel/LevelBadge", "Canvas/MainPanel/Health",
                                             "Canvas/MainPanel/WaveText", "Canvas/MoneyPanel"};
    const ScreenRect screen{{0.0f, 0.0f}, {540.0f, 960.0f}};
    MoneyManager* wallet = MoneyManager::Instance();
    for (const float balance : {0.0f, 452.5f, 12345.6f, 999999.9f}) {
        SCOPED_TRACE(balance);
        wallet->UpdateMoney(balance - wallet->CurrentMoney(), false);
        Play(2);
        ASSERT_EQ(wallet->moneyText->text, fmt::format("{:.1f}", balance));
        std::vector<ScreenRect> rects;
        for (const std::string& panel : panels) rects.push_back(RectOnScreen(panel));
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(RectsOverlap(rects[i], rects[j])) << panels[i] << " overlaps " << panels[j];
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_TRUE(RectInside(rects[i], screen)) << panels[i] << " leaves the screen";
            for (const fw::Text* text : Object(panels[i]).GetComponentsInChildren<fw::Text>()) {
                const ScreenRect shown = TextOnScreen(*text);
                EXPECT_TRUE(RectInside(shown, screen)) << text->text << " leaves the screen";
                EXPECT_TRUE(RectInside(shown, rects[i])) << text->text << " leaves its panel " << panels[i];
            }
        }
    }
}

// The drawing order, bottom first: world labels, markers, the HUD, flying labels, the end screens.
TEST_F(HudLayout, LayersStackFromTheWorldsLabelsToTheEndScreens) {
    fw::GameObject& target = scene().CreateObject("Target");
    IndicationManager::Instance()->AddTargetIndicator(&target, false);
    MoneyManager::Instance()->OnMoneyAction(glm::vec3(0.0f), true, 5.0f, false);
    GameManager::OnGameWin.Invoke();
    Play(1);
    std::vector<fw::Graphic*> drawn;
    fw::Canvas::CollectGraphics(drawn);
    auto first = [&](auto&& is) {
        for (size_t i = 0; i < drawn.size(); ++i)
            if (is(*drawn[i])) return int(i);
        return -1;
    };
    auto last = [&](auto&& is) {
        for (size_t i = drawn.size(); i-- > 0;)
            if (is(*drawn[i])) return int(i);
        return -1;
    };
    auto under = [](const char* name) {
        return [name](const fw::Graphic& g) {
            for (const fw::GameObject* o = &g.gameObject(); o; o = o->parent())
                if (o->name == name) return true;
            return false;
        };
    };
    auto worldLabel = [](const fw::Graphic& g) {
        return g.canvas() && g.canvas()->rootCanvas()->renderMode == fw::RenderMode::WorldSpace;
    };
    const int worldLast = last(worldLabel);
    const int markersFirst = first(under("Markers")), markersLast = last(under("Markers"));
    const int hudFirst = first(under("MoneyPanel")), hudLast = last(under("MoneyPanel"));
    const int flyingFirst = first(under("FlyingLabels")), flyingLast = last(under("FlyingLabels"));
    const int winFirst = first(under("WinPanel"));
    ASSERT_GE(worldLast, 0);
    ASSERT_GE(markersFirst, 0) << "the level's targets have markers";
    ASSERT_GE(flyingFirst, 0);
    ASSERT_GE(winFirst, 0);
    EXPECT_LT(worldLast, markersFirst);
    if (hudFirst >= 0) {
        EXPECT_LT(markersLast, hudFirst);
    }
    EXPECT_LT(std::max(markersLast, hudLast), flyingFirst);
    EXPECT_LT(flyingLast, winFirst);
}

}  // namespace
