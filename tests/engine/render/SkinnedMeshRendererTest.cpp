#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-4f)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", " << expected.y << ", "
        << expected.z << ")";
}

// An arm of three vertices along +Y: the shoulder on the upper bone, the elbow shared half and
// half, the hand on the lower bone, which sits at y = 1.
class SkinnedMeshRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene& scene = engine.Scenes().ActiveScene();
        GameObject& root = scene.CreateGameObject("Arm");
        upper = &scene.CreateGameObject("Upper", &root.GetTransform()).GetTransform();
        lower = &scene.CreateGameObject("Lower", &upper->GetGameObject().GetTransform()).GetTransform();
        lower->SetLocalPosition({0.0f, 1.0f, 0.0f});

        MeshDescription description;
        description.data.positions = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}};
        description.data.normals = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
        description.data.indices = {0, 1, 2};
        description.bindPoses = {glm::inverse(upper->LocalToWorldMatrix()), glm::inverse(lower->LocalToWorldMatrix())};
        BoneWeight shoulder;
        shoulder.bones = {0, 0, 0, 0};
        BoneWeight elbow;
        elbow.bones = {0, 1, 0, 0};
        elbow.weights = {0.5f, 0.5f, 0.0f, 0.0f};
        BoneWeight hand;
        hand.bones = {1, 0, 0, 0};
        description.boneWeights = {shoulder, elbow, hand};
        mesh = std::make_shared<Mesh>(std::move(description));

        skin = &root.AddComponent<SkinnedMeshRenderer>();
        skin->SetSharedMesh(mesh);
        skin->SetBones({Ref<Transform>(upper), Ref<Transform>(lower)});
    }

    Engine engine;
    Transform* upper = nullptr;
    Transform* lower = nullptr;
    std::shared_ptr<Mesh> mesh;
    SkinnedMeshRenderer* skin = nullptr;
};

TEST_F(SkinnedMeshRendererTest, BindPoseLeavesVerticesWhereTheyWere) {
    ASSERT_TRUE(mesh->IsSkinned());
    const auto& positions = skin->PosedPositions();
    ASSERT_EQ(positions.size(), 3u);
    ExpectNear(positions[0], {0, 0, 0});
    ExpectNear(positions[1], {0, 1, 0});
    ExpectNear(positions[2], {0, 2, 0});
}

TEST_F(SkinnedMeshRendererTest, PoseFollowsBonesByTheirWeights) {
    // Bend the elbow 90 degrees about Z: the forearm now points along -X.
    lower->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    engine.Tick();
    const auto& positions = skin->PosedPositions();
    ExpectNear(positions[0], {0, 0, 0});
    ExpectNear(positions[2], {-1, 1, 0});
    // The elbow vertex sits at the joint for both bones, so blending keeps it there.
    ExpectNear(positions[1], {0, 1, 0});
    ExpectNear(skin->PosedNormals()[2], {0, 1, 0});

    const Bounds bounds = skin->WorldBounds();
    ExpectNear(bounds.Min(), {-1, 0, 0});
    ExpectNear(bounds.Max(), {0, 1, 0});

    // Moving the whole arm moves every vertex; the pose is recomputed in the next frame.
    upper->SetPosition({5, 0, 0});
    engine.Tick();
    ExpectNear(skin->PosedPositions()[2], {4, 1, 0});
}

TEST_F(SkinnedMeshRendererTest, MissingBoneLeavesItsVerticesWithTheRenderer) {
    skin->SetBones({Ref<Transform>(upper)});
    skin->GetTransform().SetPosition({0, 0, 3});
    engine.Tick();
    // The hand has no bone now: it follows the renderer's own transform.
    ExpectNear(skin->PosedPositions()[2], {0, 2, 3});
}

TEST_F(SkinnedMeshRendererTest, SkinThatDoesNotMatchTheMeshIsRefused) {
    auto plain = std::make_shared<Mesh>(MeshData{{{0, 0, 0}, {1, 0, 0}}, {}, {}, {}});
    EXPECT_FALSE(plain->SetSkin({glm::mat4(1.0f)}, {BoneWeight{}}));
    BoneWeight badBone;
    badBone.bones = {3, 0, 0, 0};
    EXPECT_FALSE(plain->SetSkin({glm::mat4(1.0f)}, {badBone, BoneWeight{}}));
    EXPECT_FALSE(plain->IsSkinned());
}

}  // namespace
}  // namespace engine
