#include <glm/gtc/epsilon.hpp>

#include "engine/core/SceneObjects.h"

#include "tests/engine/ui/UiFixture.h"

namespace engine::test {
namespace {

void ExpectCorners(const RectTransform& rect, glm::vec2 min, glm::vec2 max, const char* label) {
    const auto corners = rect.WorldCorners();
    EXPECT_NEAR(corners[0].x, min.x, 1e-3f) << label;
    EXPECT_NEAR(corners[0].y, min.y, 1e-3f) << label;
    EXPECT_NEAR(corners[2].x, max.x, 1e-3f) << label;
    EXPECT_NEAR(corners[2].y, max.y, 1e-3f) << label;
}

class RectTransformTest : public UiFixture {};

// A HUD laid out for the 1080 × 1920 reference lands on the same relative spots of other
// screens: corners stay in their corners, stretched bars keep their margins, and everything
// scales by the canvas's factor.
TEST_F(RectTransformTest, AnchorsAndPivotPlaceRectanglesOnEveryScreen) {
    Canvas& canvas = MakeCanvas("Canvas");
    // 200 × 100 in the top-right corner, 20 units in from both edges.
    RectTransform& corner = MakeRect("Corner", canvas, {-20, -20}, {200, 100}, {1, 1}, {1, 1}, {1, 1});
    // A bar across the bottom: 40 units from each side, 80 high, 10 up from the bottom.
    RectTransform& bar = MakeRect("Bar", canvas, {0, 10}, {-80, 80}, {0, 0}, {1, 0}, {0.5f, 0});
    // A centred crosshair of 64 units.
    RectTransform& cross = MakeRect("Cross", canvas, {0, 0}, {64, 64});

    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},   // the reference
        {{540, 960}, 0.0f, 0.5f},     // half size
        {{1080, 2400}, 0.0f, 1.0f},   // a taller phone, matching width
        {{1080, 2400}, 1.0f, 1.25f},  // the same, matching height
        {{720, 1280}, 0.5f, 2.0f / 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        canvas.SetMatchWidthOrHeight(c.match);
        ui.SetScreenSize(c.screen);
        const float s = c.scale;
        EXPECT_NEAR(canvas.ScaleFactor(), s, 1e-4f);
        ExpectCorners(corner, c.screen - glm::vec2(220, 120) * s, c.screen - glm::vec2(20) * s, "corner");
        ExpectCorners(bar, glm::vec2(40, 10) * s, glm::vec2(c.screen.x - 40 * s, 90 * s), "bar");
        ExpectCorners(cross, c.screen * 0.5f - glm::vec2(32) * s, c.screen * 0.5f + glm::vec2(32) * s, "cross");
        // Anchored positions are what content wrote, whatever the screen.
        EXPECT_EQ(corner.AnchoredPosition(), glm::vec2(-20, -20));
        EXPECT_EQ(bar.Size().y, 80.0f);
    }
}

TEST_F(RectTransformTest, ConstantPixelSizeUsesTheScaleFactor) {
    Canvas& canvas = MakeCanvas("Canvas");
    canvas.SetUiScaleMode(CanvasScaleMode::ConstantPixelSize);
    canvas.SetScaleFactor(2.0f);
    ui.SetScreenSize({800, 600});
    RectTransform& box = MakeRect("Box", canvas, {10, 10}, {50, 50}, {0, 0}, {0, 0}, {0, 0});
    ExpectCorners(box, {20, 20}, {120, 120}, "box");
    EXPECT_EQ(canvas.GetComponent<RectTransform>()->Size(), glm::vec2(400, 300));
}

TEST_F(RectTransformTest, ResizingAParentMovesItsChildrenAndKeepsTheirAnchoredPositions) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& panel = MakeRect("Panel", canvas, {0, 0}, {400, 200});
    RectTransform& label = MakeRect("Label", panel, {-10, -10}, {100, 40}, {1, 1}, {1, 1}, {1, 1});
    RectTransform& fill = MakeRect("Fill", panel, {0, 0}, {-20, -20}, {0, 0}, {1, 1});

    panel.SetSizeDelta({600, 300});
    ExpectCorners(label, {540 + 300 - 110, 960 + 150 - 50}, {540 + 300 - 10, 960 + 150 - 10}, "label");
    ExpectCorners(fill, {540 - 300 + 10, 960 - 150 + 10}, {540 + 300 - 10, 960 + 150 - 10}, "fill");
    EXPECT_EQ(label.AnchoredPosition(), glm::vec2(-10, -10));

    // A pivot at the bottom left keeps the anchored position, so the panel moves up and right.
    panel.SetPivot({0, 0});
    ExpectCorners(panel, {540, 960}, {1140, 1260}, "panel");
    ExpectCorners(label, {1140 - 110, 1260 - 50}, {1140 - 10, 1260 - 10}, "label after pivot");
}

// Game code places pointers and fades by moving transforms; the rectangle follows and reports
// the move as its anchored position.
TEST_F(RectTransformTest, MovingTheTransformMovesTheRectangle) {
    Canvas& canvas = MakeCanvas("Canvas");
    ui.SetScreenSize({540, 960});
    RectTransform& pointer = MakeRect("Pointer", canvas, {0, 0}, {64, 64});

    pointer.GetTransform().SetPosition({100, 200, 0});  // screen pixels
    EXPECT_EQ(pointer.AnchoredPosition(), glm::vec2((100 - 270) * 2, (200 - 480) * 2));
    ExpectCorners(pointer, {100 - 16, 200 - 16}, {100 + 16, 200 + 16}, "pointer");

    // It stays put when the screen changes, relative to its anchor.
    ui.SetScreenSize({1080, 1920});
    ExpectCorners(pointer, {540 - 340 - 32, 960 - 560 - 32}, {540 - 340 + 32, 960 - 560 + 32}, "after resize");

    pointer.SetAnchoredPosition({0, 0});
    EXPECT_EQ(glm::vec2(pointer.GetTransform().Position()), glm::vec2(540, 960));
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlaceAndReadsTheNewAnchoredPosition) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& left = MakeRect("Left", canvas, {0, 0}, {200, 200}, {0, 0.5f}, {0, 0.5f}, {0, 0.5f});
    RectTransform& right = MakeRect("Right", canvas, {0, 0}, {200, 200}, {1, 0.5f}, {1, 0.5f}, {1, 0.5f});
    RectTransform& coin = MakeRect("Coin", left, {0, 0}, {20, 20});
    const glm::vec3 before = coin.GetTransform().Position();

    coin.GetTransform().SetParent(&right.GetTransform());
    EXPECT_EQ(coin.GetTransform().Position(), before);
    // At x 100 on screen; Right's centre is at 1080 - 100.
    EXPECT_EQ(coin.AnchoredPosition(), glm::vec2(100 - 980, 0));
}

TEST_F(RectTransformTest, RotationAndScaleOfTheTransformApplyToTheRectangle) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& needle = MakeRect("Needle", canvas, {0, 0}, {200, 20});
    needle.GetTransform().SetLocalEulerAngles({0, 0, 90});
    needle.GetTransform().SetLocalScale({2, 2, 1});
    // Turned upright and doubled: 40 wide, 400 high about the screen centre.
    EXPECT_TRUE(needle.ContainsScreenPoint({540, 960 + 190}));
    EXPECT_TRUE(needle.ContainsScreenPoint({540 + 19, 960}));
    EXPECT_FALSE(needle.ContainsScreenPoint({540 + 100, 960}));
    EXPECT_FALSE(needle.ContainsScreenPoint({540, 960 + 210}));
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsSetsTheVisibleSize) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& health = MakeRect("Health", canvas, {0, 0}, {500, 40}, {0, 1}, {0, 1}, {0, 1});
    RectTransform& stretched = MakeRect("Stretched", canvas, {0, 0}, {0, 40}, {0, 0}, {1, 0});
    health.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500 * 3.0f / 5.0f);
    stretched.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_EQ(health.Size(), glm::vec2(300, 40));
    EXPECT_EQ(stretched.Size(), glm::vec2(300, 40));
    EXPECT_EQ(stretched.SizeDelta(), glm::vec2(300 - 1080, 40));
}

// Pointer and coin copies are made from a template under a parent of another size.
TEST_F(RectTransformTest, CopiesArePlacedByTheirAnchorsUnderTheirNewParent) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& small = MakeRect("Small", canvas, {0, 0}, {100, 100});
    RectTransform& pointer = MakeRect("Pointer", small, {-5, -5}, {20, 20}, {1, 1}, {1, 1}, {1, 1});
    RectTransform& big = MakeRect("Big", canvas, {0, 0}, {800, 600}, {0, 0}, {0, 0}, {0, 0});

    GameObject& copy = Instantiate(pointer.GetGameObject(), &big.GetTransform());
    const RectTransform& placed = *copy.GetComponent<RectTransform>();
    EXPECT_EQ(placed.AnchoredPosition(), glm::vec2(-5, -5));
    ExpectCorners(placed, {800 - 25, 600 - 25}, {800 - 5, 600 - 5}, "copy in the big panel");
    ExpectCorners(pointer, {540 + 50 - 25, 960 + 50 - 25}, {540 + 50 - 5, 960 + 50 - 5}, "original untouched");
}

}  // namespace
}  // namespace engine::test
