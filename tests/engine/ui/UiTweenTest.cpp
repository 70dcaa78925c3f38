/*
 * Checks tweens that write UI properties: each test starts them on widgets from the fixture, ticks
 * the engine and compares values on the way or after the end. The expected numbers rest on 60
 * frames a second, so 15 frames are 0.25 s, half of a 0.5 s tween.
 */
#include "engine/core/SceneObjects.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiTween.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::test {
namespace {

class UiTweenTest : public UiFixture {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Tick();
        }
    }

    // Built after the fixture's engine and destroyed before it, as a member of the derived class.
    TweenSystem tweens{engine};
};

// A result screen fades in and its button pops in on real time, while the game is paused.
TEST_F(UiTweenTest, AScreenFadesInOnRealTimeWhileTheGameIsStopped) {
    Canvas& canvas = MakeCanvas("Screen");
    CanvasGroup& group = canvas.GetGameObject().AddComponent<CanvasGroup>();
    group.SetAlpha(0.0f);
    Button& button = MakeButton("Continue", canvas, {0, -300}, {400, 160});
    // Scaled time now stands still, so both tweens below need SetRealTime to advance.
    engine.GetTime().SetTimeScale(0.0f);

    UiTween::Fade(group, 1.0f, 0.5f).SetEase(Ease::Linear).SetRealTime();
    // From puts the scale at zero even during the delay, so the first tap finds nothing to hit.
    // Delay and duration end at 1.1 s, or 66 frames, within the 75 run below.
    TransformTween::Scale(button.GetTransform(), 1.0f, 0.8f).From(glm::vec3(0.0f)).SetEase(Ease::OutBack).SetDelay(0.3f).SetRealTime();
    int clicks = 0;
    button.OnClick.Subscribe(nullptr, [&clicks] { ++clicks; });

    // The canvas centre (540, 960) plus the button's offset of -300 gives (540, 660).
    Tap({540, 960 - 300});
    EXPECT_EQ(clicks, 0) << "scaled to nothing before it pops in";
    Frames(15);
    EXPECT_NEAR(group.Alpha(), 0.5f, 0.02f);
    EXPECT_NEAR(ui.BuildDrawList().vertices[0].color.a, group.Alpha(), 1e-6f) << "the group's alpha is drawn";
    Frames(60);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    EXPECT_EQ(button.GetTransform().LocalScale(), glm::vec3(1.0f));
    Tap({540, 960 - 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTweenTest, ShortcutsDriveGraphicsAndRectangles) {
    Canvas& canvas = MakeCanvas("Hud");
    Image& bar = MakeImage("Bar", canvas, {0, 0}, {400, 40});
    bar.SetImageType(ImageType::Filled);
    bar.SetColor({1, 0, 0, 1});
    RectTransform& coin = MakeRect("Coin", canvas, {-300, 0}, {40, 40});
    Text& label = coin.GetGameObject().AddComponent<Text>();

    // The two tweens on the bar write different properties and can run side by side. The fade goes
    // to the label because ColorTo writes alpha too.
    UiTween::FillAmount(bar, 0.6f, 0.5f).SetEase(Ease::Linear);
    UiTween::Fade(label, 0.0f, 0.5f).SetEase(Ease::Linear);
    UiTween::ColorTo(bar, {0, 0, 1, 0.5f}, 0.5f).SetEase(Ease::Linear);
    UiTween::AnchoredMove(coin, {300, 400}, 0.5f).SetEase(Ease::Linear);
    UiTween::SizeDelta(coin, {80, 80}, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    // The fill starts at 1, so halfway to 0.6 it is 0.8.
    EXPECT_NEAR(bar.FillAmount(), 0.8f, 1e-3f);
    EXPECT_NEAR(label.GetColor().a, 0.5f, 1e-3f);
    EXPECT_NEAR(bar.GetColor().b, 0.5f, 1e-3f);
    EXPECT_NEAR(coin.AnchoredPosition().x, 0.0f, 1e-2f);
    Frames(15);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.6f);
    EXPECT_EQ(label.GetColor(), (Color{1, 1, 1, 0}));
    EXPECT_EQ(bar.GetColor(), (Color{0, 0, 1, 0.5f}));
    // The screen centre plus the final anchored position: (840, 1360).
    EXPECT_EQ(glm::vec2(coin.GetTransform().Position()), glm::vec2(540 + 300, 960 + 400));
    EXPECT_EQ(coin.Size(), glm::vec2(80, 80));
}

TEST_F(UiTweenTest, ATweenDiesWithTheComponentItWrites) {
    Canvas& canvas = MakeCanvas("Hud");
    Image& icon = MakeImage("Icon", canvas, {0, 0}, {40, 40});
    Tween fade = UiTween::Fade(icon, 0.0f, 1.0f);
    // Only four of the tween's 60 frames run in this test, so it can't end by finishing.
    Frames(2);
    Destroy(&icon.GetGameObject());
    Frames(2);
    EXPECT_FALSE(fade.IsActive());
}

}  // namespace
}  // namespace engine::test
