/*
 * Writes JSON settings, scenes and meshes into a temporary folder, loads them through `Content`
 * into the fixture's engine, and checks the components that come out. The first test goes through
 * `Install` and the build list, the second registers a scene loader by name, and the third loads
 * straight into a scene it made itself. Problems gather in one `errors` object, which must be
 * empty for good files and must describe each mistake in a bad one. Where behaviour matters as
 * well as field values, the tests tick the engine and look at where bodies come to rest or what a
 * ray hits.
 */
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/RegisterEngineComponents.h"
#include "engine/physics/CharacterJoint.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using ::testing::HasSubstr;

// `Yard.json` is the first entry of the build list, which is what makes `LoadScene(0)` load it.
// Debris is kept apart from itself only, so it still lands on the floor, which names no layer.
constexpr const char* SETTINGS = R"({
    "kind": "settings",
    "layers": {"8": "Debris", "9": "Enemy"},
    "noCollision": [["Debris", "Debris"]],
    "buildList": ["Yard.json"]
})";

// A floor, two pieces of debris that pass through each other, and a two-part ragdoll.
constexpr const char* YARD = R"({"kind": "scene", "objects": [
    {"name": "Floor", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
    {"name": "Lower", "layer": "Debris", "position": [0, 0.5, 0],
     "components": [{"type": "Rigidbody", "fields": {"mass": 3}}, {"type": "BoxCollider"}]},
    {"name": "Upper", "layer": "Debris", "position": [0, 1.2, 0],
     "components": [{"type": "Rigidbody", "fields": {"mass": 0.5, "drag": 0.1, "angularDrag": 0.2,
                                                      "collisionDetectionMode": "Continuous"}},
                    {"type": "SphereCollider", "fields": {"radius": 0.25, "center": [0, 0.1, 0]}}]},
    {"name": "Ragdoll", "layer": "Enemy", "position": [5, 2, 0], "children": [
        {"name": "Chest", "components": [
            {"type": "Rigidbody"},
            {"type": "CapsuleCollider", "fields": {"radius": 0.2, "height": 0.8, "direction": 1}}]},
        {"name": "Head", "position": [0, 0.6, 0], "components": [
            {"type": "Rigidbody", "fields": {"mass": 0.3}},
            {"type": "SphereCollider", "fields": {"radius": 0.15}},
            {"type": "CharacterJoint", "fields": {"connectedBody": "Ragdoll/Chest", "anchor": [0, -0.2, 0],
                                                  "axis": [0, 1, 0], "swing1Limit": {"limit": 30}}}]}
    ]},
    {"name": "Sensor", "position": [-5, 0, 0],
     "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]}
]})";

class PhysicsContentTest : public PhysicsFixture {
protected:
    // The registrations need `content` to exist, so they stand in the body, and they run before
    // any test loads a file that names a type such as "Rigidbody".
    PhysicsContentTest() : content(engine, folder.Path()) {
        RegisterEngineComponents();
        RegisterEngineAssetKinds(content.Assets());
    }

    // Binary mode writes the text byte for byte. The stream is a temporary that closes at the end
    // of the statement, so the file is complete before anything reads it.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(folder.Path() / file, std::ios::binary) << text;
    }

    // Searches the active scene, so a scene must be loaded first. The path runs from a root
    // object, as in "Ragdoll/Head".
    GameObject& Find(const char* path) {
        GameObject* object = engine.Scenes().ActiveScene().FindByPath(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }

    // Declared before `content`, whose constructor takes its path; in reverse order of destruction
    // the folder also outlives `content`.
    TempFolder folder;
    Content content;
    ContentErrors errors;
};

TEST_F(PhysicsContentTest, ScenesPlaceBodiesCollidersJointsAndTheCollisionMatrix) {
    Write("Yard.json", YARD);
    // An output stream creates no folders, so this one must exist before the settings are written
    // into it.
    std::filesystem::create_directories(folder.Path() / "settings");
    Write("settings/project.json", SETTINGS);
    ASSERT_TRUE(content.Install(errors)) << errors.Format();
    ASSERT_TRUE(engine.Scenes().LoadScene(0));
    engine.Tick();
    // Checked again after the load and the first tick, to catch what was added since `Install`.
    ASSERT_TRUE(errors.Empty()) << errors.Format();

    Rigidbody& upper = *Find("Upper").GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(upper.Mass(), 0.5f);
    EXPECT_FLOAT_EQ(upper.Drag(), 0.1f);
    EXPECT_FLOAT_EQ(upper.AngularDrag(), 0.2f);
    EXPECT_EQ(upper.GetCollisionDetectionMode(), CollisionDetectionMode::Continuous);
    EXPECT_EQ(Find("Sensor").GetComponent<BoxCollider>()->IsTrigger(), true);
    const CharacterJoint& neck = *Find("Ragdoll/Head").GetComponent<CharacterJoint>();
    // The file gives the connected body as a path; it must resolve to the very component on the
    // chest, hence the comparison of pointers.
    EXPECT_EQ(neck.ConnectedBody(), Find("Ragdoll/Chest").GetComponent<Rigidbody>());
    EXPECT_FLOAT_EQ(neck.Swing1Limit().limit, 30.0f);
    EXPECT_TRUE(neck.IsJoined());

    Frames(120);
    // The floor's top is at y = -0.5 + 0.5 = 0, so a box one metre high rests with its centre at
    // 0.5.
    EXPECT_NEAR(Find("Lower").GetTransform().Position().y, 0.5f, 0.05f);
    // The sphere's centre is 0.1 above its object and its radius is 0.25, so on the floor the
    // object sits at 0.25 - 0.1 = 0.15. Resting on Lower, whose top is at 1, it would stop near
    // 1.15.
    EXPECT_NEAR(upper.GetTransform().Position().y, 0.15f, 0.05f) << "debris falls through debris";
    EXPECT_LT(Find("Ragdoll/Head").GetTransform().Position().y, 1.0f);
}

TEST_F(PhysicsContentTest, AMeshColliderWithoutAMeshCollidesAsTheMeshItsObjectDraws) {
    Write("Block.json", R"({"kind": "mesh", "shape": "Box", "size": [2, 2, 2]})");
    Write("Blocks.json", R"({"kind": "scene", "objects": [
        {"name": "Block", "position": [0, 0, 5],
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "Block.json"}}, {"type": "MeshCollider"}]}
    ]})");
    // The loader hands back the result of `content.LoadScene`, so a failed load makes the
    // `LoadScene` below fail too.
    engine.Scenes().RegisterScene("Blocks", [this](Scene& scene, std::string&) {
        return content.LoadScene(scene, "Blocks.json", errors);
    });
    ASSERT_TRUE(engine.Scenes().LoadScene("Blocks"));
    engine.Tick();
    ASSERT_TRUE(errors.Empty()) << errors.Format();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(hit.gameObject, &Find("Block"));
    // The drawn box is 2 m deep and centred at z = 5, so its near face is at 5 - 1 = 4.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
}

TEST_F(PhysicsContentTest, BadPhysicsFieldsNameFileObjectAndField) {
    Write("Bad.json", R"({"kind": "scene", "objects": [
        {"name": "Crate", "components": [
            {"type": "Rigidbody", "fields": {"collisionDetectionMode": "Sometimes", "mass": "heavy"}},
            {"type": "BoxCollider", "fields": {"size": [1, 2]}}]}
    ]})");
    // The scene is built by hand and never made active; only the error report is of interest here.
    Scene scene(engine, "Bad", "Bad.json", Scene::State::Building);
    content.LoadScene(scene, "Bad.json", errors);
    const std::string report = errors.Format();
    // One load must report all three bad fields: an unknown enum name, text in place of a number,
    // and two elements in place of three. A loader that stopped at the first would fail the later
    // checks.
    EXPECT_THAT(report, HasSubstr("Bad.json"));
    EXPECT_THAT(report, HasSubstr("Crate"));
    EXPECT_THAT(report, HasSubstr("collisionDetectionMode"));
    EXPECT_THAT(report, HasSubstr("mass"));
    EXPECT_THAT(report, HasSubstr("size"));
}

}  // namespace
}  // namespace engine::test
