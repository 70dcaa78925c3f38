/*
 * Checks when a MeshRenderer uses a material in common with others and when it holds a private
 * copy. GetMaterial is not a plain getter: its first call copies the shared material and installs
 * the copy in the renderer, and later calls return that copy. Assigning a different material ends
 * the ownership, so the next GetMaterial copies again.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

class RendererTest : public ::testing::Test {
protected:
    MeshRenderer& MakeRenderer(const char* name) {
        auto& renderer = engine.Scenes().ActiveScene().CreateGameObject(name).AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(shared);
        return renderer;
    }

    Engine engine;
    // The tests compare this texture only by pointer, so it needs no pixel data.
    std::shared_ptr<Material> shared =
        std::make_shared<Material>(MaterialDescription{"Enemy", {0.2f, 0.4f, 0.6f, 1.0f}, MaterialMode::Lit,
                                                       std::make_shared<Texture>(1, 1, std::vector<uint8_t>{})});
};

TEST_F(RendererTest, OwnMaterialIsACopyMadeOnceThatTintsOnlyThisRenderer) {
    MeshRenderer& first = MakeRenderer("First");
    MeshRenderer& second = MakeRenderer("Second");

    // This call already switches `first` to its copy, while `second` keeps the shared material.
    const std::shared_ptr<Material> own = first.GetMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->Name(), "Enemy (Instance)");
    EXPECT_EQ(own->GetColor(), shared->GetColor());
    EXPECT_EQ(own->GetTexture(), shared->GetTexture()) << "a copy shares the texture";
    EXPECT_EQ(first.GetMaterial(), own) << "asking again gives the same copy";
    EXPECT_EQ(first.GetSharedMaterial(), own) << "the renderer now draws with its copy";

    // Changes the copy alone; the next two checks show that neither the shared material nor the
    // other renderer noticed.
    own->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(shared->GetColor(), (Color{0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(second.GetSharedMaterial(), shared);

    // Tinting the shared material shows on every renderer still using it.
    shared->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(second.GetSharedMaterial()->GetColor(), (Color{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(first.GetSharedMaterial()->GetColor(), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
}

TEST_F(RendererTest, SettingAMaterialEndsOwnership) {
    MeshRenderer& renderer = MakeRenderer("Renderer");
    const std::shared_ptr<Material> own = renderer.GetMaterial();
    // Passing back the copy it already owns must not count as a new assignment, or the next
    // GetMaterial would copy the copy.
    renderer.SetMaterial(own);
    EXPECT_TRUE(renderer.HasOwnMaterial()) << "giving back its own copy keeps it";
    EXPECT_EQ(renderer.GetMaterial(), own);

    renderer.SetSharedMaterial(shared);
    EXPECT_FALSE(renderer.HasOwnMaterial());
    EXPECT_NE(renderer.GetMaterial(), shared) << "the next request copies again";

    // A foreign material given through SetMaterial is used as it is but not owned, so GetMaterial
    // returns a copy instead of `other`.
    auto other = std::make_shared<Material>();
    renderer.SetMaterial(other);
    EXPECT_EQ(renderer.GetSharedMaterial(), other);
    EXPECT_NE(renderer.GetMaterial(), other);
}

TEST_F(RendererTest, RendererWithoutMaterialGetsAWhiteOne) {
    // Built without MakeRenderer, which would assign the shared material.
    auto& renderer = engine.Scenes().ActiveScene().CreateGameObject("Bare").AddComponent<MeshRenderer>();
    const std::shared_ptr<Material> material = renderer.GetMaterial();
    // With nothing to copy, GetMaterial still returns a usable material, so callers can tint it
    // without a null check.
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetColor(), Color::White());
    EXPECT_EQ(material->Mode(), MaterialMode::Lit);
}

}  // namespace
}  // namespace engine
