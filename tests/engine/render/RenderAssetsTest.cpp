/*
 * Writes small material, mesh, image and scene files into a temporary folder, loads the scene
 * through Content, then checks the objects that come out and the error text collected on the way.
 * A fixture test must write every asset its scene names before it calls Load, because the scene
 * text refers to them by file name. One test loads only good files and checks sharing and field
 * values; another loads many bad ones at once and looks for each message. The last test skips
 * files and hands image bytes straight to Texture.
 */
#include <fstream>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/content/Content.h"
#include "engine/RegisterEngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "tests/engine/TempFolder.h"

namespace engine {
namespace {

// A PNG header claiming `width` x `height` pixels, with no pixels after it.
std::string PngHeader(uint32_t width, uint32_t height) {
    // The explicit length of 16 keeps the NUL bytes; built from the bare literal, the string would
    // end after the 8-byte signature. The 0x0d is the IHDR length, 13: two 4-byte sides plus the
    // five bytes that follow them.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const uint32_t side : {width, height}) {
        // PNG stores integers with the high byte first, so 5000 (0x1388) is appended as 00 00 13
        // 88.
        for (int shift = 24; shift >= 0; shift -= 8) {
            png += static_cast<char>(side >> shift & 0xff);
        }
    }
    return png + std::string("\x08\x06\0\0\0\0\0\0\0", 9);  // 8-bit RGBA, then a CRC stb does not check.
}

class RenderAssetsTest : public ::testing::Test {
protected:
    RenderAssetsTest() : content(engine, folder.Path()) {
        // Scene files name components by type and asset files name their kind, so both
        // registrations come before any Load.
        RegisterEngineComponents();
        RegisterEngineAssetKinds(content.Assets());
    }

    // Binary mode keeps the bytes of PNG data unchanged, including its line-ending characters. The
    // temporary stream closes at the end of its statement, so the file is complete before anything
    // loads it.
    void Write(const std::string& file, const std::string& text) {
        const std::filesystem::path path = folder.Path() / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // The fixture owns the returned scene, and another Load replaces it, which leaves earlier
    // references dangling. Problems are gathered in `errors` for the test to inspect.
    Scene& Load(const std::string& text) {
        Write("Scene.json", text);
        scene = std::make_unique<Scene>(engine, "Scene", "Scene.json", Scene::State::Building);
        content.LoadScene(*scene, "Scene.json", errors);
        return *scene;
    }

    // Declaration order matters: content is constructed from engine and the folder's path, so both
    // stand above it. Destruction runs in reverse, so the scene goes before the content and engine
    // it was loaded with, and the folder goes last.
    test::TempFolder folder;
    Engine engine;
    Content content;
    ContentErrors errors;
    std::unique_ptr<Scene> scene;
};

TEST_F(RenderAssetsTest, RenderersShareTheMaterialAndMeshTheirFilesName) {
    // A 2 x 1 image, written the way screenshots are.
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 0, 255, 255};
    std::string error;
    // Two RGBA pixels make 8 bytes: red on the left, blue on the right.
    ASSERT_TRUE(Screenshot::WritePng((folder.Path() / "Stripe.png").string(), 2, 1, pixels, error)) << error;
    Write("Red.json", R"({"kind": "material", "color": [1, 0, 0, 1], "mode": "Unlit", "texture": "Stripe.png"})");
    Write("Crate.json", R"({"kind": "mesh", "shape": "Box", "size": [1, 2, 1]})");
    Load(R"({"kind": "scene", "objects": [
        {"name": "A", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Crate.json", "sharedMaterial": "Red.json"}}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Crate.json", "sharedMaterial": "Red.json",
                                                                         "castShadows": false}}]},
        {"name": "Sparks", "components": [{"type": "ParticleSystem", "fields": {
            "duration": 0.5, "looping": false, "bursts": [{"time": 0, "count": 30}], "shape": "Box",
            "startLifetime": {"min": 0.2, "max": 0.4}, "colorOverLifetime": {"enabled": true}}}]}
    ]})");
    // Stops here on a load error, since the lines below dereference what the scene should contain.
    ASSERT_TRUE(errors.Empty()) << errors.Format();
    const auto* a = scene->FindByPath("A")->GetComponent<MeshRenderer>();
    const auto* b = scene->FindByPath("B")->GetComponent<MeshRenderer>();
    ASSERT_NE(a->GetSharedMaterial(), nullptr);
    // These compare pointers, not contents: two renderers naming the same file must hold the very
    // same object.
    EXPECT_EQ(a->GetSharedMaterial(), b->GetSharedMaterial());
    EXPECT_EQ(a->GetMesh(), b->GetMesh());
    EXPECT_FALSE(b->CastShadows());
    EXPECT_EQ(a->GetSharedMaterial()->Mode(), MaterialMode::Unlit);
    const Texture* texture = a->GetSharedMaterial()->GetTexture().get();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 2);
    // The first byte is the red channel of the left pixel. With a single row, the order in which
    // rows are stored cannot affect the result.
    EXPECT_EQ(texture->Pixels()[0], 255);
    EXPECT_EQ(a->GetMesh()->LocalBounds().Size(), glm::vec3(1, 2, 1));

    const auto* sparks = scene->FindByPath("Sparks")->GetComponent<ParticleSystem>();
    EXPECT_EQ(sparks->Shape(), ParticleShape::Box);
    EXPECT_FLOAT_EQ(sparks->StartLifetime().max, 0.4f);
}

TEST_F(RenderAssetsTest, BadRenderAssetsNameTheFileAndField) {
    // `error` is a fragment to be found in the formatted report, not the whole message.
    struct Case {
        const char* file;
        const char* text;
        const char* error;
    };
    // The image rows differ in whom they blame: a texture file that is absent is reported against
    // the material's field, while one that exists but cannot be used is reported under the image's
    // own name. Part indexes count from zero, so `parts[1].rings` is the Capsule.
    const Case cases[] = {
        {"BadMode.json", R"({"kind": "material", "mode": "Shiny"})", "BadMode.json: -: mode:"},
        {"BadColor.json", R"({"kind": "material", "color": "red"})", "BadColor.json: -: color:"},
        {"NoTexture.json", R"({"kind": "material", "texture": "Missing.png"})", "NoTexture.json: -: texture:"},
        {"BrokenImage.json", R"({"kind": "material", "texture": "Broken.png"})", "Broken.png: cannot read the image"},
        {"Extra.json", R"({"kind": "material", "glow": 1})", "Extra.json: -: glow: unknown field"},
        {"Shape.json", R"({"kind": "mesh", "shape": "Teapot"})", "Shape.json: -: shape:"},
        {"Flat.json", R"({"kind": "mesh", "shape": "Box", "size": [1, 0, 1]})", "Flat.json: -: size: must be > 0"},
        {"Thin.json", R"({"kind": "mesh", "shape": "Sphere", "radius": -1})", "Thin.json: -: radius: must be > 0"},
        {"Dense.json", R"({"kind": "mesh", "shape": "Sphere", "segments": 2147483647})",
         "Dense.json: -: segments: 2147483647 is outside 3..256"},
        {"DenseParts.json", R"({"kind": "mesh", "parts": [{"shape": "Box"}, {"shape": "Capsule", "rings": 0}]})",
         "DenseParts.json: -: parts[1].rings: 0 is outside 3..256"},
        {"HugeImage.json", R"({"kind": "material", "texture": "Huge.png"})",
         "Huge.png: the image is 5000 x 4000 pixels; a side may have at most 4096"},
    };
    for (const Case& test : cases) {
        Write(test.file, test.text);
    }
    // Missing.png is deliberately never written, unlike these two images.
    Write("Broken.png", "not an image");
    // Only the width breaks the 4096 limit here. The file holds 33 bytes and no pixels, so the
    // size in the expected message can come only from the header.
    Write("Huge.png", PngHeader(5000, 4000));
    // One load has to report every bad file, so a loader that stopped at the first error would
    // fail. Crate.json is not written in this test, which makes the last component name an absent
    // mesh.
    Load(R"({"kind": "scene", "objects": [
        {"name": "M", "components": [
            {"type": "MeshRenderer", "fields": {"sharedMaterial": "BadMode.json"}},
            {"type": "MeshRenderer", "fields": {"sharedMaterial": "BadColor.json"}},
            {"type": "MeshRenderer", "fields": {"sharedMaterial": "NoTexture.json"}},
            {"type": "MeshRenderer", "fields": {"sharedMaterial": "Extra.json"}},
            {"type": "MeshRenderer", "fields": {"sharedMaterial": "BrokenImage.json"}},
            {"type": "MeshRenderer", "fields": {"mesh": "Shape.json"}},
            {"type": "MeshRenderer", "fields": {"mesh": "Flat.json"}},
            {"type": "MeshRenderer", "fields": {"mesh": "Thin.json"}},
            {"type": "MeshRenderer", "fields": {"mesh": "Dense.json"}},
            {"type": "MeshRenderer", "fields": {"mesh": "DenseParts.json"}},
            {"type": "MeshRenderer", "fields": {"sharedMaterial": "HugeImage.json"}},
            {"type": "MeshRenderer", "fields": {"mesh": "Crate.json"}}
        ]}
    ]})");
    const std::string all = errors.Format();
    // Searching for fragments leaves the order of the reports free; the components above are not
    // in table order either.
    for (const Case& test : cases) {
        EXPECT_NE(all.find(test.error), std::string::npos) << test.error << "\nin:\n" << all;
    }
    EXPECT_NE(all.find("Scene.json: M: "), std::string::npos) << "the field naming a missing asset is reported too\n" << all;
    // Errors do not discard the object: M still exists with a renderer, whose material stays null.
    const GameObject* object = scene->FindByPath("M");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponent<MeshRenderer>()->GetSharedMaterial(), nullptr);
}

// Decoding would allocate the whole image first, so the size in the header is refused before.
TEST(Texture, ImagesPastTheSideLimitAreRefusedBeforeDecoding) {
    // The first pair is too wide; the second is one past the limit in height only. At 4097 pixels
    // in total it would pass a check on area, so each side must be tested by itself.
    for (const auto& [width, height] : {std::pair{5000u, 4000u}, std::pair{1u, 4097u}}) {
        const std::string png = PngHeader(width, height);
        std::string error;
        EXPECT_EQ(Texture::FromEncoded(reinterpret_cast<const uint8_t*>(png.data()), png.size(), "Huge.png", error),
                  nullptr);
        // An exact match shows which check refused the bytes, since a decoder running out of pixel
        // data would give another reason.
        EXPECT_EQ(error, fmt::format("image \"Huge.png\" is {} x {} pixels; a side may have at most 4096", width, height));
    }
}

}  // namespace
}  // namespace engine
