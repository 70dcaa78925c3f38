/*
 * Builds small canvases and inspects the draw list made from them: quad corners, texture
 * coordinates, colours, batches and their order. Images point at sprites, sprites share a texture,
 * and neighbouring quads with the same texture merge into one batch, so the order of batches
 * reveals the order of drawing. Most tests call BuildDrawList themselves after changing a
 * component. The last one leaves building to the engine's render step and reads the stored list,
 * which shows when that step does the work.
 */
#include <memory>

#include "engine/render/RenderSystem.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiPlatformBridge.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::test {
namespace {

class UiDrawListTest : public UiFixture {
protected:
    // A 4 × 2 texture made in code and a sprite of its right half.
    std::shared_ptr<UiTexture> texture = std::make_shared<UiTexture>(4, 2, std::vector<uint8_t>{}, "code");
    // Both sprites are built from the texture, so it must be declared before them. The cut gives u
    // from 2 / 4 = 0.5 to 1 and v from 0 to 1.
    Sprite half{texture, Rect{{2, 0}, {2, 2}}, "half"};
    Sprite whole{texture, "whole"};
};

TEST_F(UiDrawListTest, AnImageIsOneQuadInScreenPixelsWithItsSpritesCoordinates) {
    Canvas& canvas = MakeCanvas("Canvas");
    // Half the reference size, so one canvas unit covers half a pixel and an unscaled position
    // would show up at once.
    ui.SetScreenSize({540, 960});
    Image& image = MakeImage("Image", canvas, {100, 0}, {200, 100});
    image.SetSprite(&half);
    image.SetColor({1, 0.5f, 0.25f, 1});

    const UiDrawList& list = ui.BuildDrawList();
    EXPECT_EQ(list.screenSize, glm::vec2(540, 960));
    ASSERT_EQ(list.QuadCount(), 1u);
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, texture.get());
    EXPECT_FALSE(list.batches[0].worldSpace);
    // Half scale: 100 × 50 pixels, centred 50 pixels right of the screen centre.
    EXPECT_EQ(list.vertices[0].position, glm::vec3(270 + 50 - 50, 480 - 25, 0));
    // Vertex 0 is the bottom-left corner and vertex 2 the top-right one, here 270 + 50 + 50 = 370
    // and 480 + 25 = 505.
    EXPECT_EQ(list.vertices[2].position, glm::vec3(270 + 50 + 50, 480 + 25, 0));
    EXPECT_EQ(list.vertices[0].uv, glm::vec2(0.5f, 0));
    EXPECT_EQ(list.vertices[2].uv, glm::vec2(1, 1));
    EXPECT_EQ(list.vertices[1].color, (Color{1, 0.5f, 0.25f, 1}));

    image.SetSprite(static_cast<const Sprite*>(nullptr));
    EXPECT_EQ(ui.BuildDrawList().batches[0].texture, nullptr) << "no sprite: a plain rectangle";
}

TEST_F(UiDrawListTest, FilledImagesShowTheirFillFromTheirOrigin) {
    Canvas& canvas = MakeCanvas("Canvas");
    Image& bar = MakeImage("Bar", canvas, {0, 0}, {400, 100});
    bar.SetSprite(&whole);
    bar.SetImageType(ImageType::Filled);
    bar.SetFillAmount(0.25f);
    struct Case {
        FillMethod method;
        int origin;
        glm::vec2 min;
        glm::vec2 max;
        glm::vec2 uvMin;
        glm::vec2 uvMax;
    };
    // The full bar spans 340 to 740 across and 910 to 1010 up. A quarter is 100 pixels wide or 25
    // high; origin 0 keeps the left or bottom end, origin 1 the right or top. The texture
    // coordinates shrink with the quad, so the picture is cut off and not squeezed.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, {340, 910}, {440, 1010}, {0, 0}, {0.25f, 1}},
        {FillMethod::Horizontal, 1, {640, 910}, {740, 1010}, {0.75f, 0}, {1, 1}},
        {FillMethod::Vertical, 0, {340, 910}, {740, 935}, {0, 0}, {1, 0.25f}},
        {FillMethod::Vertical, 1, {340, 985}, {740, 1010}, {0, 0.75f}, {1, 1}},
    };
    for (const Case& c : cases) {
        bar.SetFillMethod(c.method);
        bar.SetFillOrigin(c.origin);
        const UiDrawList& list = ui.BuildDrawList();
        ASSERT_EQ(list.QuadCount(), 1u);
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin);
        EXPECT_EQ(glm::vec2(list.vertices[0].position), c.min);
        EXPECT_EQ(glm::vec2(list.vertices[2].position), c.max);
        EXPECT_EQ(list.vertices[0].uv, c.uvMin);
        EXPECT_EQ(list.vertices[2].uv, c.uvMax);
    }
    bar.SetFillAmount(0.0f);
    EXPECT_EQ(ui.BuildDrawList().QuadCount(), 0u) << "an empty bar draws nothing";
    bar.SetFillAmount(7.0f);
    // Amounts above 1 are clamped when set, so the getter returns 1 and not 7.
    EXPECT_EQ(bar.FillAmount(), 1.0f);
}

TEST_F(UiDrawListTest, CanvasGroupAlphasMultiplyDownTheTree) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& outer = MakeRect("Outer", canvas, {0, 0}, {400, 400});
    outer.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    RectTransform& inner = MakeRect("Inner", outer, {0, 0}, {400, 400});
    CanvasGroup& innerGroup = inner.GetGameObject().AddComponent<CanvasGroup>();
    innerGroup.SetAlpha(0.5f);
    Image& image = MakeImage("Image", inner, {0, 0}, {100, 100});
    image.SetAlpha(0.8f);

    // The image's own alpha times both groups: 0.8 × 0.5 × 0.5 = 0.2.
    EXPECT_FLOAT_EQ(ui.BuildDrawList().vertices[0].color.a, 0.8f * 0.25f);
    innerGroup.SetIgnoreParentGroups(true);
    // Only the inner group counts now: 0.8 × 0.5 = 0.4.
    EXPECT_FLOAT_EQ(ui.BuildDrawList().vertices[0].color.a, 0.8f * 0.5f);
    // Disabling the group drops both its alpha and its ignoring of parents. The product is 0.4
    // again, but the 0.5 now comes from the outer group.
    innerGroup.SetEnabled(false);
    EXPECT_FLOAT_EQ(ui.BuildDrawList().vertices[0].color.a, 0.8f * 0.5f) << "a disabled group does nothing";
    // The outer zero can reach the image only because the disabled inner group no longer shuts its
    // parents out, which the equal products before could not show.
    outer.GetGameObject().GetComponent<CanvasGroup>()->SetAlpha(0.0f);
    EXPECT_EQ(ui.BuildDrawList().QuadCount(), 0u) << "fully faded graphics are left out";
}

TEST_F(UiDrawListTest, CanvasesDrawInSortingOrderAndWorldCanvasesFirst) {
    Canvas& fader = MakeCanvas("Fader", 10);
    Canvas& hud = MakeCanvas("Hud", 0);
    Canvas& screen = MakeCanvas("Screen", 0);
    Canvas& world = MakeCanvas("Marker", 0);
    world.SetRenderMode(RenderMode::WorldSpace);
    world.GetTransform().SetPosition({0, 2, 5});
    // At 0.01 per unit, the 100-unit image below becomes 1 wide in the scene, reaching from -0.5
    // to 0.5 in x.
    world.GetTransform().SetLocalScale(glm::vec3(0.01f));
    Image& fade = MakeImage("Fade", fader, {0, 0}, {10, 10});
    Image& health = MakeImage("Health", hud, {0, 0}, {10, 10});
    Image& title = MakeImage("Title", screen, {0, 0}, {10, 10});
    Image& marker = MakeImage("Aim", world, {0, 0}, {100, 100});
    // Each image gets its own sprite so that each draws as its own batch.
    std::vector<std::unique_ptr<Sprite>> sprites;
    for (Image* image : {&fade, &health, &title, &marker}) {
        // The images keep plain pointers to these sprites. Holding each through a unique_ptr keeps
        // its address fixed while the vector grows.
        sprites.push_back(std::make_unique<Sprite>(std::make_shared<UiTexture>(1, 1), image->Name()));
        image->SetSprite(sprites.back().get());
    }
    // Builds a fresh list on every call and turns its batches into image names by matching
    // textures, which works because no two images here share one.
    const auto order = [&] {
        std::vector<std::string> names;
        const UiDrawList& list = ui.BuildDrawList();
        for (const UiDrawList::Batch& batch : list.batches) {
            for (const auto& sprite : sprites) {
                if (sprite->Texture() == batch.texture) {
                    names.push_back(sprite->Name());
                }
            }
        }
        return names;
    };
    // Hud and Screen have equal sorting orders and draw in the order they were made. The world
    // canvas comes first although its order is 0 as well.
    EXPECT_EQ(order(), (std::vector<std::string>{"Aim", "Health", "Title", "Fade"}));
    EXPECT_TRUE(ui.BuildDrawList().batches[0].worldSpace);
    // The world marker is a metre wide at its place in the scene.
    EXPECT_NEAR(ui.BuildDrawList().vertices[2].position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ui.BuildDrawList().vertices[2].position.z, 5.0f, 1e-5f);

    // A result screen moved under the fader, as a fade to black does.
    screen.SetSortingOrder(-1);
    EXPECT_EQ(order(), (std::vector<std::string>{"Aim", "Title", "Health", "Fade"}));

    // A nested canvas is part of its parent unless it sorts on its own.
    Canvas& nested = *title.GetGameObject().AddComponent<Canvas>().GetComponent<Canvas>();
    nested.GetGameObject().GetTransform().SetParent(&fader.GetTransform(), false);
    // The nested canvas now draws inside Fader, after the Fade image that was there before it. Its
    // own sorting order has no say yet.
    EXPECT_EQ(order(), (std::vector<std::string>{"Aim", "Health", "Fade", "Title"}));
    nested.SetOverrideSorting(true);
    // Once it sorts on its own, 5 puts it between Hud at 0 and Fader at 10, even though it is
    // still a child of Fader.
    nested.SetSortingOrder(5);
    EXPECT_EQ(order(), (std::vector<std::string>{"Aim", "Health", "Title", "Fade"}));
}

TEST_F(UiDrawListTest, QuadsWithOneTextureShareABatch) {
    Canvas& canvas = MakeCanvas("Canvas");
    for (int i = 0; i < 3; ++i) {
        MakeImage("Icon", canvas, {i * 50.0f, 0}, {40, 40}).SetSprite(&whole);
    }
    MakeImage("Plain", canvas, {0, 100}, {40, 40});
    MakeImage("Icon", canvas, {0, 200}, {40, 40}).SetSprite(&half);
    const UiDrawList& list = ui.BuildDrawList();
    // Only neighbours may merge, because joining the last icon to the first three would draw it
    // before the plain image. Four vertices per quad give 3 × 4 = 12 for the first batch and 4 for
    // the plain one, so the last starts at 16.
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_EQ(list.batches[0].vertexCount, 12u);
    EXPECT_EQ(list.batches[1].texture, nullptr);
    EXPECT_EQ(list.batches[2].firstVertex, 16u);
    EXPECT_EQ(list.batches[2].texture, texture.get()) << "same texture, but not next to the first three";
}

// Nothing reads the list of a frame that is not drawn: the render step builds it only while a
// renderer with a device asks for it, and a renderer without one (headless) never does.
TEST_F(UiDrawListTest, TheRenderStepBuildsTheListOnlyForDrawnFrames) {
    Canvas& canvas = MakeCanvas("Canvas");
    MakeImage("Image", canvas, {0, 0}, {100, 100});
    RenderSystem renderer(engine);
    {
        // The block ends the bridge's life before the second half, so that nothing but the test
        // itself sets the wanted flag there.
        UiPlatformBridge bridge(engine, ui);
        engine.Tick();
        engine.Tick();
        EXPECT_FALSE(ui.DrawListWanted()) << "a renderer without a device draws nothing";
        // DrawList returns the stored list without building it, unlike BuildDrawList, which would
        // hide whether the render step had done so.
        EXPECT_EQ(ui.DrawList().QuadCount(), 0u);
    }
    // Input goes back to the fixture's own pointers now that the bridge is gone, before the engine
    // ticks again.
    ui.Events().SetPointerSource(&pointers);
    engine.Tick();
    EXPECT_EQ(ui.DrawList().QuadCount(), 0u) << "nothing asked for a list";
    // Stands in for a renderer with a device; the next tick must then build the list with the one
    // image in it.
    ui.SetDrawListWanted(true);
    engine.Tick();
    EXPECT_EQ(ui.DrawList().QuadCount(), 1u) << "a wanted list is built in the render step";
}

}  // namespace
}  // namespace engine::test
