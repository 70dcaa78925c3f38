/*
 * Checks scenes that build on other scene files: the order in which objects are put together, how
 * overrides reach into the base's objects, and which file an error is blamed on. Each test writes
 * its JSON files first and then loads a scene that names one of them as its base, because the base
 * path is looked up during the load. Loading fills the fixture's scene and errors, which the
 * checks then read. The last test goes through ContentValidator instead, which walks a whole
 * folder and returns an error list of its own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/ContentValidator.h"
#include "engine/core/Layers.h"
#include "tests/engine/content/ContentFixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Keeps the order of the roots, so that ElementsAre can check the sequence as well as the names.
std::vector<std::string> RootNames(const Scene& scene) {
    std::vector<std::string> names;
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        names.push_back(scene.GetRoot(i).Name());
    }
    return names;
}

// A watch post whose guard watches a lamp of the same file.
constexpr const char* POST = R"({"kind": "scene", "objects": [
    {"name": "Post", "position": [1, 0, 0], "components": [{"type": "Beacon", "fields": {"guard": "Post/Guard"}}],
     "children": [
        {"name": "Guard", "components": [{"type": "Sentry", "fields": {"health": 5, "watch": "Lamp", "title": "post"}}]}
     ]},
    {"name": "Lamp", "components": [{"type": "Sentry"}]}
]})";

class SceneBaseTest : public ContentFixture {};

TEST_F(SceneBaseTest, BaseObjectsComeFirstThenOverridesAndTheSceneOwnObjects) {
    Write("bases/Post.json", POST);
    // Camp adds one object to Post and is itself the base of the scene below, which makes a chain
    // of three files. The scene's overrides therefore reach "Post", an object that Camp does not
    // write itself but takes over from its own base.
    Write("bases/Camp.json", R"({"kind": "scene", "base": "bases/Post.json", "objects": [{"name": "Tent"}]})");
    Load(R"({"kind": "scene", "base": "bases/Camp.json",
        "overrides": {
            "Post": {"position": [2, 0, 0]},
            "Post/Guard": {"active": false, "components": {"Sentry": {"fields": {"health": 9, "watch": "Well"}}}}
        },
        "objects": [
            {"name": "Well", "components": [{"type": "Beacon", "fields": {"guard": "Post/Guard"}}]}
        ]})");
    ASSERT_TRUE(errors.Empty()) << errors.Format();
    // Bases may build on bases; each file's objects follow those of the file it builds on.
    EXPECT_THAT(RootNames(*scene), ElementsAre("Post", "Lamp", "Tent", "Well"));

    const Sentry* guard = SentryOn("Post/Guard");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(scene->FindByPath("Post")->GetTransform().LocalPosition(), glm::vec3(2, 0, 0));
    EXPECT_FALSE(guard->GetGameObject().ActiveSelf());
    EXPECT_EQ(guard->health, 9);
    EXPECT_EQ(guard->title, "post") << "a field the override leaves alone keeps the base's value";
    EXPECT_EQ(guard->watch.Get(), scene->FindByPath("Well")) << "an override may name the scene's own objects";
    // One Beacon comes from the base file and the other from the scene, yet both must end at the
    // same Sentry. A reference resolved against a separate copy of the base would give a different
    // pointer here.
    EXPECT_EQ(scene->FindByPath("Post")->GetComponent<Beacon>()->guard.Get(), guard);
    EXPECT_EQ(scene->FindByPath("Well")->GetComponent<Beacon>()->guard.Get(), guard);

    // The base file itself is untouched by the scenes built on it.
    Load(R"({"kind": "scene", "base": "bases/Post.json"})", "Other.json");
    ASSERT_TRUE(errors.Empty()) << errors.Format();
    // The Sentry is looked up again because the second Load has put another scene in place. Health
    // is back to 5 and the watch is the Lamp; 9 or a missing Well would mean that the first
    // scene's overrides had been written into the base.
    EXPECT_EQ(SentryOn("Post/Guard")->health, 5);
    EXPECT_EQ(SentryOn("Post/Guard")->watch.Get(), scene->FindByPath("Lamp"));
}

TEST_F(SceneBaseTest, ErrorsNameTheFileThatHoldsThem) {
    Write("bases/Post.json", POST);
    Write("bases/Template.json", R"({"kind": "template", "root": {"name": "T"}})");
    // "Own" is an object of the scene that uses this base further down, not of this file, so the
    // reference has to stay unresolved.
    Write("bases/Broken.json", R"({"kind": "scene", "objects": [
        {"name": "Spy", "components": [{"type": "Sentry", "fields": {"watch": "Own", "health": "many"}}]}]})");
    // The two files name each other. Reading starts at LoopA and comes back to it from LoopB, so
    // the error belongs to LoopB, whose base entry closes the loop.
    Write("bases/LoopA.json", R"({"kind": "scene", "base": "bases/LoopB.json"})");
    Write("bases/LoopB.json", R"({"kind": "scene", "base": "bases/LoopA.json"})");
    struct Case {
        const char* scene;
        std::vector<std::string> errors;
    };
    // A base that cannot be found is an error of the file naming it, while a base of the wrong
    // kind is an error of the base file itself. Overrides are written in the scene, so their
    // errors name Scene.json and add the base in parentheses after the object path. In the last
    // case "Own" exists in the scene but is refused all the same, because overrides look only
    // among the base's objects; the empty path, which means the root in a template instance, names
    // nothing here.
    const Case cases[] = {
        {R"({"kind": "scene", "base": "bases/Nowhere.json"})",
         {"Scene.json: -: base: missing scene \"bases/Nowhere.json\""}},
        {R"({"kind": "scene", "base": 3})", {"Scene.json: -: base: expected the path of a scene file, got a number"}},
        {R"({"kind": "scene", "base": "bases/Template.json"})",
         {"bases/Template.json: -: kind: this is a template file, not a scene file"}},
        {R"({"kind": "scene", "base": "Scene.json"})",
         {"Scene.json: -: base: scene builds on itself: Scene.json -> Scene.json"}},
        {R"({"kind": "scene", "base": "bases/LoopA.json"})",
         {"bases/LoopB.json: -: base: scene builds on itself: bases/LoopA.json -> bases/LoopB.json -> bases/LoopA.json"}},
        {R"({"kind": "scene", "overrides": {"A": {}}})",
         {"Scene.json: -: overrides: overrides apply only to the objects of a base scene"}},
        // A base is read before the scene, so its references name only its own objects.
        {R"({"kind": "scene", "base": "bases/Broken.json", "objects": [{"name": "Own"}]})",
         {"bases/Broken.json: Spy: Sentry.watch: dangling reference: no object \"Own\" in this file",
          "bases/Broken.json: Spy: Sentry.health: expected a whole number, got text"}},
        {R"({"kind": "scene", "base": "bases/Post.json",
             "overrides": {"Own": {"active": false}, "": {}, "Post/Guard": 3,
                           "Lamp": {"name": "x", "components": {"Beacon": {}, "Sentry": {"fields": {"health": true}}}}},
             "objects": [{"name": "Own"}]})",
         {"Scene.json: -: overrides: no object \"Own\" in base bases/Post.json",
          "Scene.json: -: overrides: no object \"\" in base bases/Post.json",
          "Scene.json: Post/Guard (in bases/Post.json): overrides: expected an object, got a number",
          "Scene.json: Lamp (in bases/Post.json): name: unknown key in an override",
          "Scene.json: Lamp (in bases/Post.json): Beacon: the template has no such component on this object",
          "Scene.json: Lamp (in bases/Post.json): Sentry.health: expected a whole number, got a boolean"}},
    };
    for (const Case& test : cases) {
        // The fixture's list is shared by all cases, so the errors of the previous one have to go
        // first.
        errors.Clear();
        Load(test.scene);
        EXPECT_THAT(Lines(errors), ::testing::UnorderedElementsAreArray(test.errors)) << test.scene;
    }
}

TEST_F(SceneBaseTest, ValidateReportsAnErrorOfABaseOnceForEveryScene) {
    // The build list names A.json alone, yet errors of B.json are expected below: scenes outside
    // the list are validated too.
    Write("settings/project.json", R"({"kind": "settings", "buildList": ["A.json"]})");
    Write("Base.json", R"({"kind": "scene", "objects": [{"name": "Spy", "components": [{"type": "Sentry",
        "fields": {"health": "many"}}]}]})");
    Write("A.json", R"({"kind": "scene", "base": "Base.json"})");
    // Both components hold the same mistake on the same object, so their two messages are
    // identical. Dropping repeats by text alone would lose one of them.
    Write("B.json", R"({"kind": "scene", "base": "Base.json", "objects": [{"name": "Twin", "components": [
        {"type": "Sentry", "fields": {"health": "x"}}, {"type": "Sentry", "fields": {"health": "x"}}]}]})");
    ContentValidator validator;
    validator.AddAssetKinds(&RegisterTestKinds);
    const ContentErrors found = validator.Validate(engine, folder.Path());
    // Layers is reached through static functions and not through the fixture, so it is reset here
    // to keep this project's settings from reaching later tests.
    Layers::Reset();
    // A scene's own repeated errors stay: they are two mistakes.
    EXPECT_THAT(Lines(found), UnorderedElementsAre("Base.json: Spy: Sentry.health: expected a whole number, got text",
                                                   "B.json: Twin: Sentry.health: expected a whole number, got text",
                                                   "B.json: Twin: Sentry.health: expected a whole number, got text"));
}

}  // namespace
}  // namespace engine::test
