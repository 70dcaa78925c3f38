/*
 * Writes small PNG, sprite, font and scene files to a temporary folder and loads them through the
 * asset registry and the scene system, as content on disk would be. The first tests follow one
 * image into a sprite and a cut-out of it, checking the flip from top-down image rows to bottom-up
 * texture rows. The next feeds in malformed files and matches the collected error text. The last
 * loads a whole screen, ticks the engine, and checks layout, component fields, clicks and group
 * alpha on the result.
 */
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "engine/content/AssetRegistry.h"
#include "engine/content/Content.h"
#include "engine/RegisterEngineComponents.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::test {
namespace {

using ::testing::HasSubstr;

// Content on disk: PNG images, sprite files, a font and scenes that use them.
class UiContentTest : public UiFixture {
protected:
    // Component types and asset kinds are registered before a test loads anything, since scenes
    // name components by type and Load needs to know the kinds. The content member already exists
    // when this body runs.
    UiContentTest() {
        RegisterEngineComponents();
        RegisterEngineAssetKinds(content.Assets());
    }

    // Creates the folders on the way, so callers can name nested paths. Binary mode writes the
    // text byte for byte.
    void Write(const std::string& file, const std::string& text) {
        const std::filesystem::path path = folder.Path() / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // A width × height PNG: red in its top-left pixel, blue elsewhere.
    void WritePng(const std::string& file, int width, int height) {
        // The vector starts out all zero, so the loop only has to set blue and alpha to make every
        // pixel opaque blue.
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i + 2] = 255;
            pixels[i + 3] = 255;
        }
        // Red on and blue off turns the first pixel red; its alpha stays 255 from the loop. One
        // odd corner is enough to reveal a flip in either direction.
        pixels[0] = 255;
        pixels[2] = 0;
        std::filesystem::create_directories((folder.Path() / file).parent_path());
        // A failed ASSERT in a helper records the failure but leaves only the helper, and the
        // calling test goes on.
        ASSERT_TRUE(stbi_write_png((folder.Path() / file).c_str(), width, height, 4, pixels.data(), width * 4));
    }

    std::string ErrorText() const { return errors.Format(); }

    TempFolder folder;
    // Content is built from the folder's path, so it must stay declared after the folder. Members
    // are destroyed in reverse order, so it is also gone before the folder is.
    Content content{engine, folder.Path()};
    // Errors pile up over successive loads; a test that checks one file's message has to clear
    // them first.
    ContentErrors errors;
};

TEST_F(UiContentTest, PngFilesAreSpritesTheRightWayUp) {
    WritePng("ui/Coin.png", 8, 4);
    const Asset<Sprite> coin = content.Assets().Load<Sprite>("ui/Coin.png", errors);
    ASSERT_TRUE(coin) << ErrorText();
    EXPECT_EQ(coin->Texture()->Width(), 8);
    EXPECT_EQ(coin->Texture()->Height(), 4);
    // Row 0 is the bottom row, so the top of a 4-pixel image is row 3. Pixels read as red, green,
    // blue, alpha from the highest byte down: 0xFF0000FF is opaque red.
    EXPECT_EQ(coin->Texture()->PixelAt(0, 3), 0xFF0000FFu) << "the image's top-left pixel is on the top row";
    EXPECT_EQ(coin->Texture()->PixelAt(0, 0), 0x0000FFFFu);
    EXPECT_EQ(coin->UvMin(), glm::vec2(0));
    EXPECT_EQ(coin->UvMax(), glm::vec2(1));
}

TEST_F(UiContentTest, SpriteFilesCutRectanglesOutOfImages) {
    WritePng("ui/Atlas.png", 64, 32);
    Write("ui/Heart.json", R"({"kind": "sprite", "texture": "ui/Atlas.png", "rect": [16, 0, 16, 8]})");
    const Asset<Sprite> heart = content.Assets().Load<Sprite>("ui/Heart.json", errors);
    ASSERT_TRUE(heart) << ErrorText();
    // 8 pixels down from the top of a 32-pixel image: the rows 24..32 from the bottom.
    EXPECT_EQ(heart->PixelRect(), (Rect{{16, 24}, {16, 8}}));
    // The pixel rectangle divided by the image size: 16 / 64 = 0.25 and 24 / 32 = 0.75, up to 32 /
    // 64 = 0.5 and 32 / 32 = 1.
    EXPECT_EQ(heart->UvMin(), glm::vec2(0.25f, 0.75f));
    EXPECT_EQ(heart->UvMax(), glm::vec2(0.5f, 1.0f));
    const Asset<Sprite> atlas = content.Assets().Load<Sprite>("ui/Atlas.png", errors);
    EXPECT_EQ(atlas->Texture(), heart->Texture()) << "the image is loaded once and shared";
}

TEST_F(UiContentTest, BadImagesAndSpritesAreReportedWithTheirFileAndField) {
    WritePng("ui/Atlas.png", 64, 32);
    Write("ui/Broken.png", "not a png at all");
    // The cut starts inside the 64-pixel image but ends at 60 + 16 = 76, so checking only its
    // corner would not catch it.
    Write("ui/Outside.json", R"({"kind": "sprite", "texture": "ui/Atlas.png", "rect": [60, 0, 16, 8]})");
    Write("ui/Shapeless.json", R"({"kind": "sprite", "texture": "ui/Atlas.png", "rect": [1, 2]})");
    Write("ui/NoTexture.json", R"({"kind": "sprite"})");
    Write("ui/Dangling.json", R"({"kind": "sprite", "texture": "ui/Missing.png"})");
    Write("fonts/Bad.ttf", "not a font");
    struct Case {
        const char* file;
        const char* expected;
    };
    // The messages read file, object, field, then the problem, with a dash where there is no
    // object or field to name. Only a part of each is matched, so wording after it may change.
    const Case cases[] = {
        {"ui/Broken.png", "ui/Broken.png: -: -: not a readable PNG image"},
        {"ui/Outside.json", "ui/Outside.json: -: rect: the rectangle lies outside the 64×32 image"},
        {"ui/Shapeless.json", "ui/Shapeless.json: -: rect: expected [x, y, width, height]"},
        {"ui/NoTexture.json", "ui/NoTexture.json: -: texture: a sprite file needs"},
        {"ui/Dangling.json", "missing asset \"ui/Missing.png\""},
    };
    for (const Case& c : cases) {
        // Without this, a message left by an earlier case could satisfy the match for a later one.
        errors.Clear();
        EXPECT_FALSE(content.Assets().Load<Sprite>(c.file, errors)) << c.file;
        EXPECT_THAT(ErrorText(), HasSubstr(c.expected)) << c.file;
    }
    errors.Clear();
    EXPECT_FALSE(content.Assets().Load<Font>("fonts/Bad.ttf", errors));
    EXPECT_THAT(ErrorText(), HasSubstr("is not a TrueType font"));
}

TEST_F(UiContentTest, AScreenLoadsFromContentAndClicks) {
    WritePng("ui/Button.png", 16, 16);
    std::filesystem::create_directories(folder.Path() / "fonts");
    // The same font under another path: the text must end up with a font object other than the
    // default, which shows that the scene's reference was followed. The target folder has to exist
    // before the copy.
    std::filesystem::copy_file(std::string(Font::DEFAULT_PATH), folder.Path() / "fonts/Sans.ttf");
    Write("scenes/Win.json", R"({"kind": "scene", "objects": [
        {"name": "WinScreen", "components": [
            {"type": "RectTransform"},
            {"type": "Canvas", "fields": {"sortingOrder": 3, "referenceResolution": [1080, 1920]}},
            {"type": "CanvasGroup", "fields": {"alpha": 0.5}}],
         "children": [
            {"name": "Level", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                                     "anchoredPosition": [0, -100], "sizeDelta": [800, 120]}},
                {"type": "Text", "fields": {"text": "LEVEL 4", "font": "fonts/Sans.ttf", "fontSize": 72,
                                            "alignment": "MiddleCenter", "color": [1, 1, 0, 1]}}]},
            {"name": "Continue", "scale": [0, 0, 1], "components": [
                {"type": "RectTransform", "fields": {"anchoredPosition": [0, -300], "sizeDelta": [400, 160]}},
                {"type": "Image", "fields": {"sprite": "ui/Button.png", "type": "Filled", "fillAmount": 0.5}},
                {"type": "Button", "fields": {"colors": {"pressedColor": [0.5, 0.5, 0.5, 1]}}}]}
         ]}
    ]})");
    // The loader hands the collected messages to the scene system and fails if there are any, even
    // when the scene itself was built.
    engine.Scenes().RegisterScene("scenes/Win.json", [this](Scene& scene, std::string& error) {
        const bool built = content.LoadScene(scene, "scenes/Win.json", errors);
        error = errors.Format();
        return built && errors.Empty();
    });
    ASSERT_TRUE(engine.Scenes().LoadScene("scenes/Win.json"));
    engine.Tick();
    ASSERT_TRUE(errors.Empty()) << ErrorText();
    Scene& scene = engine.Scenes().ActiveScene();

    const GameObject* level = scene.FindByPath("WinScreen/Level");
    ASSERT_NE(level, nullptr);
    const auto corners = level->GetComponent<RectTransform>()->WorldCorners();
    // The anchor and pivot are both at the top centre, so the top edge is 100 below the screen's
    // top, at 1820, and the right edge is half of 800 from the centre, at 940.
    EXPECT_EQ(glm::vec2(corners[2]), glm::vec2(540 + 400, 1920 - 100));
    const Text& text = *level->GetComponent<Text>();
    EXPECT_EQ(text.GetText(), "LEVEL 4");
    EXPECT_NE(text.GetFont(), Font::Default()) << "the font file content named";
    EXPECT_EQ(text.Alignment(), TextAnchor::MiddleCenter);

    GameObject* continueButton = scene.FindByPath("WinScreen/Continue");
    ASSERT_NE(continueButton, nullptr);
    Button& button = *continueButton->GetComponent<Button>();
    EXPECT_EQ(button.TargetGraphic(), continueButton->GetComponent<Image>()) << "its own image by default";
    EXPECT_EQ(button.Colors().pressedColor, (Color{0.5f, 0.5f, 0.5f, 1}));
    const Image& image = *continueButton->GetComponent<Image>();
    EXPECT_EQ(image.GetImageType(), ImageType::Filled);
    EXPECT_NE(image.GetSprite(), nullptr);

    int clicks = 0;
    button.OnClick.Subscribe(nullptr, [&clicks] { ++clicks; });
    // The button is anchored to the screen centre by default and sits 300 lower, so (540, 660) is
    // its middle. The same point is tapped twice and only the scale changes between.
    Tap({540, 960 - 300});
    EXPECT_EQ(clicks, 0) << "scaled to nothing, the button cannot be hit";
    continueButton->GetTransform().SetLocalScale({1, 1, 1});
    Tap({540, 960 - 300});
    EXPECT_EQ(clicks, 1);

    // The group's alpha reaches the text's vertices.
    const UiDrawList& list = ui.BuildDrawList();
    ASSERT_GT(list.QuadCount(), 0u);
    // The Level text comes before the button in the tree, so its vertices are first: its own alpha
    // of 1 times the group's 0.5.
    EXPECT_FLOAT_EQ(list.vertices[0].color.a, 0.5f);
}

}  // namespace
}  // namespace engine::test
