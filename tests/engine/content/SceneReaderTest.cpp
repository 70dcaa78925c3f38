/*
 * Checks how a scene file becomes objects: plain ones, instances of template files, overrides on
 * those instances, and references between them. A test writes the template files it needs, then
 * loads a scene from literal JSON; the fixture's scene holds the result and its errors the
 * complaints. Good input is checked by following pointers, since a reference that ends at the
 * wrong copy would still look right by name. Bad input is checked by the exact file, object path
 * and field reported, and often also by what was still built around the mistake.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/content/SceneReader.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "tests/engine/content/ContentFixture.h"

namespace engine::test {
namespace {

using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

// A tower with a guard on top whose references point inside the tower.
constexpr const char* TOWER = R"({
    "kind": "template",
    "root": {
        "name": "Tower", "tag": "Tower", "layer": 4,
        "components": [{"type": "Beacon", "fields": {"guard": "Tower/Top/Guard"}}],
        "children": [
            {"name": "Top", "position": [0, 10, 0], "children": [
                {"name": "Guard", "components": [{"type": "Sentry", "fields": {
                    "health": 5, "watch": "Tower", "head": "Tower/Top/Guard/Head", "title": "tower guard"}}],
                 "children": [{"name": "Head"}]}
            ]}
        ]
    }
})";

class SceneReaderTest : public ContentFixture {};

TEST_F(SceneReaderTest, BuildsObjectsWithTheirPropertiesAndRunsNoHooks) {
    Load(R"({"kind": "scene", "objects": [
        {"name": "Root", "tag": "Player", "layer": "Water", "active": false,
         "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "Sentry", "enabled": false}],
         "children": [{"name": "Child"}, {"name": "Other"}]}
    ]})");
    ASSERT_TRUE(errors.Empty()) << errors.Format();
    const GameObject* root = scene->FindByPath("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Tag(), "Player");
    // The file gives the layer by name and the object holds its number; the tower template writes
    // the same layer directly as 4.
    EXPECT_EQ(root->Layer(), 4);
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_EQ(root->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    // The angle is compared with a small tolerance, because reading it back from the transform may
    // not return exactly 90.
    EXPECT_NEAR(root->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(root->GetTransform().LocalScale(), glm::vec3(2));
    EXPECT_EQ(root->GetTransform().ChildCount(), 2u);
    EXPECT_NE(scene->FindByPath("Root/Other"), nullptr);
    const Sentry* sentry = SentryOn("Root");
    ASSERT_NE(sentry, nullptr);
    EXPECT_FALSE(sentry->Enabled());
    // Loading into this scene must not run Awake. The copy made at run time in a later test shows
    // the opposite, with a count of 1.
    EXPECT_EQ(sentry->awakeCount, 0);
}

TEST_F(SceneReaderTest, ReferencesMayNameObjectsLaterInTheFile) {
    // A names B before B has been built, so references can be resolved only once the objects
    // exist. B carries a Beacon as well as a Sentry, and the path alone does not say which is
    // meant: the type of the field picks the Sentry.
    Load(R"({"kind": "scene", "objects": [
        {"name": "A", "components": [{"type": "Beacon", "fields": {"guard": "B"}}]},
        {"name": "B", "components": [{"type": "Beacon"}, {"type": "Sentry", "fields": {"partner": "B"}}]}
    ]})");
    ASSERT_TRUE(errors.Empty()) << errors.Format();
    const Sentry* b = SentryOn("B");
    EXPECT_EQ(scene->FindByPath("A")->GetComponent<Beacon>()->guard.Get(), b);
    EXPECT_EQ(b->partner.Get(), b);
}

TEST_F(SceneReaderTest, InstancesKeepTheirNameAndReferencesPointIntoTheInstance) {
    Write("templates/Tower.json", TOWER);
    // The template writes its references from its own root name, as in "Tower/Top/Guard", and one
    // instance is renamed. If those paths were looked up in the finished scene, the guard of
    // "North Tower" would watch the other tower.
    Load(R"({"kind": "scene", "objects": [
        {"template": "templates/Tower.json", "name": "North Tower"},
        {"template": "templates/Tower.json"}
    ]})");
    ASSERT_TRUE(errors.Empty()) << errors.Format();
    const GameObject* north = scene->FindByPath("North Tower");
    const GameObject* plain = scene->FindByPath("Tower");
    ASSERT_NE(north, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(north->Tag(), "Tower");
    EXPECT_EQ(north->Layer(), 4);
    for (const GameObject* tower : {north, plain}) {
        // Find starts below the tower, so the path leaves out the root's name and works for both
        // instances.
        const Sentry* guard = tower->GetTransform().Find("Top/Guard")->GetGameObject().GetComponent<Sentry>();
        ASSERT_NE(guard, nullptr);
        EXPECT_EQ(guard->watch.Get(), tower);
        EXPECT_EQ(guard->head.Get(), tower->GetTransform().Find("Top/Guard/Head"));
        EXPECT_EQ(tower->GetComponent<Beacon>()->guard.Get(), guard);
        // The guard must belong to the loaded scene and not to the one that holds the templates.
        EXPECT_EQ(&guard->GetGameObject().GetScene(), scene.get());
    }
    // Two instances share one loaded template, so the file is not loaded once per use.
    EXPECT_EQ(content.Templates().LoadedCount(), 1u);
}

TEST_F(SceneReaderTest, OverridesApplyToTheRootAndToChildrenOfOneInstance) {
    Write("templates/Tower.json", TOWER);
    // Keys in "overrides" are paths below the instance's root, and the empty key is the root
    // itself. Properties beside "template", such as position and tag, also set the root, while
    // "components" and "children" there add to what the template brings. "Target" is an object of
    // the scene, which an override may name although the template cannot.
    Load(R"({"kind": "scene", "objects": [
        {"name": "Target"},
        {"template": "templates/Tower.json", "name": "East", "position": [5, 0, 0], "tag": "East",
         "overrides": {
             "": {"layer": "Default", "components": {"Beacon": {"enabled": false}}},
             "Top": {"position": [0, 20, 0]},
             "Top/Guard": {"active": false, "components": {"Sentry": {"fields": {"health": 9, "watch": "Target"}}}}
         },
         "components": [{"type": "Sentry", "fields": {"title": "added"}}],
         "children": [{"name": "Flag"}]},
        {"template": "templates/Tower.json", "name": "West"}
    ]})");
    ASSERT_TRUE(errors.Empty()) << errors.Format();
    const GameObject* east = scene->FindByPath("East");
    EXPECT_EQ(east->GetTransform().LocalPosition(), glm::vec3(5, 0, 0));
    EXPECT_EQ(east->Tag(), "East");
    EXPECT_EQ(east->Layer(), 0);
    EXPECT_FALSE(east->GetComponent<Beacon>()->Enabled());
    EXPECT_EQ(scene->FindByPath("East/Top")->GetTransform().LocalPosition(), glm::vec3(0, 20, 0));
    const Sentry* guard = SentryOn("East/Top/Guard");
    EXPECT_FALSE(guard->GetGameObject().ActiveSelf());
    EXPECT_EQ(guard->health, 9);
    // The override sets health and watch on this Sentry but not the title, so the template's text
    // has to remain.
    EXPECT_EQ(guard->title, "tower guard");
    EXPECT_EQ(guard->watch.Get(), scene->FindByPath("Target"));
    // The template's root has a Beacon but no Sentry, so this one comes from the instance's own
    // "components" list.
    EXPECT_EQ(SentryOn("East")->title, "added");
    EXPECT_NE(scene->FindByPath("East/Flag"), nullptr);

    // The other instance and the template itself keep the template's values.
    const Sentry* westGuard = SentryOn("West/Top/Guard");
    // West is written after East, so values left behind in the shared template by East's overrides
    // would show up here.
    EXPECT_EQ(westGuard->health, 5);
    EXPECT_EQ(westGuard->watch.Get(), scene->FindByPath("West"));
    EXPECT_EQ(scene->FindByPath("West/Top")->GetTransform().LocalPosition(), glm::vec3(0, 10, 0));
}

// Every value kind a template file sets arrives unchanged in its instances; references into the
// template point into each instance.
TEST_F(SceneReaderTest, EveryValueKindSurvivesTheCopyIntoAnInstance) {
    Write("tallies/Five.json", R"({"kind": "tally", "count": 5})");
    Write("templates/Flag.json", R"({"kind": "template", "root": {"name": "Flag"}})");
    // References appear in several shapes: to an object, a transform and a component, and also
    // inside a struct and a list of structs. Each shape has to be redirected to the copy, so a new
    // kind of field that can hold a reference belongs in this text too.
    Write("templates/Post.json", R"({"kind": "template", "root": {"name": "Post", "children": [{"name": "Head"}],
        "components": [{"type": "Sentry", "fields": {
            "alert": true, "health": -7, "ammo": 200, "speed": 2.5, "range": 1e10, "title": "Captain",
            "size": [1, 2], "offset": [1, 2, 3], "bounds": [1, 2, 3, 4], "tint": "#FF800040",
            "facing": [10, 90, 30], "stance": "Flee", "targets": ["Default", "Water"],
            "falloff": [[0, 1, 0, -2], [2, 0, -1, 0]], "path": [3, 1, 4],
            "drops": [{"item": "gem", "chance": 0.5, "spot": "Post/Head"}], "loot": {"item": "key", "spot": "Post"},
            "watch": "Post/Head", "head": "Post/Head", "partner": "Post", "spawnTemplate": {"template": "templates/Flag.json"},
            "tally": "tallies/Five.json"}}]}})");
    Load(R"({"kind": "scene", "objects": [{"template": "templates/Post.json", "name": "A"},
                                           {"template": "templates/Post.json", "name": "B"}]})");
    ASSERT_TRUE(errors.Empty()) << errors.Format();
    std::string error;
    // Get hands out the template's own root, the source of both instances. Comparing with it, and
    // not with the numbers in the file, tests the copying apart from the parsing.
    const GameObject* original = content.Templates().Get("templates/Post.json", errors, error);
    ASSERT_NE(original, nullptr) << error;
    const Sentry& from = *original->GetComponent<Sentry>();
    // Two instances are needed: with one alone, references that all pointed into the first copy
    // would go unnoticed.
    for (const char* name : {"A", "B"}) {
        SCOPED_TRACE(name);
        const Sentry& copy = *SentryOn(name);
        const GameObject* root = scene->FindByPath(name);
        const GameObject* head = &root->GetTransform().Find("Head")->GetGameObject();
        EXPECT_EQ(copy.alert, from.alert);
        EXPECT_EQ(copy.health, from.health);
        EXPECT_EQ(copy.ammo, from.ammo);
        EXPECT_EQ(copy.speed, from.speed);
        EXPECT_EQ(copy.range, from.range);
        EXPECT_EQ(copy.title, from.title);
        EXPECT_EQ(copy.size, from.size);
        EXPECT_EQ(copy.offset, from.offset);
        EXPECT_EQ(copy.bounds, from.bounds);
        EXPECT_EQ(copy.tint, from.tint);
        EXPECT_EQ(copy.facing, from.facing);
        EXPECT_EQ(copy.stance, Stance::Flee);
        EXPECT_EQ(copy.targets, from.targets);
        EXPECT_EQ(copy.falloff, from.falloff);
        // The comparison above would also hold for two empty curves, so the number of keys is
        // checked as well.
        EXPECT_EQ(copy.falloff.Keys().size(), 2u);
        EXPECT_EQ(copy.path, from.path);
        ASSERT_EQ(copy.drops.size(), 1u);
        EXPECT_EQ(copy.drops[0].item, "gem");
        // 0.5 has an exact binary form, so comparing floats for equality is sound here.
        EXPECT_EQ(copy.drops[0].chance, 0.5f);
        EXPECT_EQ(copy.drops[0].spot.Get(), head);
        EXPECT_EQ(copy.loot.item, "key");
        EXPECT_EQ(copy.loot.spot.Get(), root);
        EXPECT_EQ(copy.watch.Get(), head);
        // "watch" and "head" are written with the same path, but one field holds the object and
        // the other its transform.
        EXPECT_EQ(copy.head.Get(), &head->GetTransform());
        // The file names "Post", the object this Sentry sits on, so in each instance the reference
        // must come back to that instance's own component.
        EXPECT_EQ(copy.partner.Get(), &copy);
        // A reference outside the copied subtree stays.
        EXPECT_EQ(copy.spawnTemplate.Get(), from.spawnTemplate.Get());
        EXPECT_EQ(copy.spawnTemplate->Name(), "Flag");
        EXPECT_EQ(copy.tally, from.tally);
        EXPECT_EQ(copy.tally.Path(), "tallies/Five.json");
    }
}

TEST_F(SceneReaderTest, TemplatesNestAndAFieldCanNameATemplateToCopyAtRunTime) {
    Write("templates/Tower.json", TOWER);
    // The fort contains a tower instance with an override of its own, so the guard's 50 is set
    // while the template is read and has to survive the second copy into the scene.
    Write("templates/Fort.json", R"({"kind": "template", "root": {"name": "Fort", "children": [
        {"template": "templates/Tower.json", "name": "Keep", "overrides": {"Top/Guard": {"components": {"Sentry": {"fields": {"health": 50}}}}}}
    ]}})");
    Load(R"({"kind": "scene", "objects": [
        {"template": "templates/Fort.json"},
        {"name": "Spawner", "components": [{"type": "Sentry", "fields": {"spawnTemplate": {"template": "templates/Tower.json"},
                                                                          "partner": {"template": "templates/Fort.json", "component": "Sentry"}}}]}
    ]})");
    // The fort has no Sentry on its root, so the second reference cannot resolve.
    EXPECT_THAT(Lines(errors), UnorderedElementsAre(HasSubstr("Spawner: Sentry.partner: \"Fort\" has no component \"Sentry\"")));
    // In the tower file the watch is written as "Tower". After two levels of copying it has to end
    // at Fort/Keep, the renamed tower inside this fort.
    EXPECT_EQ(SentryOn("Fort/Keep/Top/Guard")->health, 50);
    EXPECT_EQ(SentryOn("Fort/Keep/Top/Guard")->watch.Get(), scene->FindByPath("Fort/Keep"));

    const Sentry* spawner = SentryOn("Spawner");
    ASSERT_TRUE(spawner->spawnTemplate);
    const GameObject& templateRoot = *spawner->spawnTemplate;
    // A field that names a template points at the template itself, which lives in a scene of its
    // own, and makes no instance in the loaded scene.
    EXPECT_EQ(templateRoot.GetScene().GetState(), Scene::State::Templates);

    // Game code copies the template into the running scene.
    engine.Scenes().RegisterScene("Empty", [](Scene&, std::string&) { return true; });
    engine.Scenes().LoadScene("Empty");
    // Instantiate is not told which scene to use, so the engine needs a running one before the
    // copy is made.
    engine.Tick();
    GameObject& copy = Instantiate(templateRoot);
    const Sentry* copiedGuard = copy.GetTransform().Find("Top/Guard")->GetGameObject().GetComponent<Sentry>();
    // The copy made by game code follows the same rule as an instance in a file: references inside
    // the template are redirected into the copy.
    EXPECT_EQ(copiedGuard->watch.Get(), &copy);
    EXPECT_EQ(copiedGuard->awakeCount, 1);
}

TEST_F(SceneReaderTest, EveryErrorNamesFileObjectPathAndField) {
    Write("templates/Tower.json", TOWER);
    // One file holds many mistakes at different depths, to show that none of them stops the rest
    // from being found. The bare 7 in a list of children has no name, so its error goes to the
    // parent A under the field "children".
    Load(R"({"kind": "scene", "objects": [
        {"name": "A", "colour": "red", "layer": "Lava", "tag": 3, "children": [
            {"name": "B", "components": [{"type": "Nope"}, {"type": "Transform"}, {"type": "Sentry", "fields": {"health": "x"}, "extra": 1}]},
            7
        ]},
        {"template": "templates/Tower.json", "name": "T", "overrides": {
            "Top/Nobody": {"active": false},
            "Top/Guard": {"name": "renamed", "components": {"Beacon": {}, "Sentry": {"fields": {"health": true}}}}
        }},
        {"name": "C", "overrides": {}},
        {"template": "templates/Missing.json", "name": "M", "children": [{"name": "Kept"}]}
    ]})");
    // Errors inside an override name Scene.json, where the override is written, followed by the
    // path in the instance and the template in parentheses. The order of the lines is not checked.
    EXPECT_THAT(Lines(errors), UnorderedElementsAre(
        "Scene.json: A: children: expected an object, got a number",
        "Scene.json: A/B: components: unknown component \"Nope\"",
        "Scene.json: A/B: components: Transform is not a component here: write position, rotation and scale on the object",
        "Scene.json: M: template: missing template \"templates/Missing.json\"",
        "Scene.json: A: colour: unknown key",
        "Scene.json: A: layer: unknown layer \"Lava\"",
        "Scene.json: A: tag: expected text, got a number",
        "Scene.json: A/B: Sentry.health: expected a whole number, got text",
        "Scene.json: A/B: Sentry.extra: unknown key in a component",
        "Scene.json: T: overrides: no object \"Top/Nobody\" inside template templates/Tower.json",
        "Scene.json: T/Top/Guard (in templates/Tower.json): name: unknown key in an override",
        "Scene.json: T/Top/Guard (in templates/Tower.json): Beacon: the template has no such component on this object",
        "Scene.json: T/Top/Guard (in templates/Tower.json): Sentry.health: expected a whole number, got a boolean",
        "Scene.json: C: overrides: overrides apply only to a template instance"));
    // What is good still loads; a missing template leaves an empty object in its place.
    EXPECT_NE(scene->FindByPath("A/B"), nullptr);
    // The children written beside the missing template are still attached to the empty object that
    // takes its place.
    EXPECT_NE(scene->FindByPath("M/Kept"), nullptr);
    // The override's true was refused, so the guard keeps the template's 5 and is not reset to
    // some other value.
    EXPECT_EQ(SentryOn("T/Top/Guard")->health, 5);
}

// A class that declares limits for its fields has them checked as content sets them, in the file
// and in overrides: each value outside is reported by file, object and field and replaced by the
// default, so the camera still looks where its object faces.
TEST_F(SceneReaderTest, FieldsOutsideTheirClassLimitsAreReportedAndReplacedByTheDefault) {
    // A component type has to be registered before the load, or the reader would report it as
    // unknown.
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<VirtualCamera>();
    // With a width of 540 and a height of 960, the point (270, 960) used at the end is the middle
    // of the top edge.
    Screen::SetSize(540, 960);
    // The lens sets no field of view, so the only value out of range for it is the 200 in the
    // scene's override.
    Write("Rig.json", R"({"kind": "template", "root": {"name": "Rig", "children": [
        {"name": "Lens", "components": [{"type": "Camera"}]}
    ]}})");
    // Both limits belong to the range: 179 and 1 are kept, while 180 and 0.5 fall just outside.
    Load(R"({"kind": "scene", "objects": [
        {"name": "Backwards", "components": [{"type": "Camera", "fields": {"fieldOfView": -60}}]},
        {"name": "Closed", "components": [{"type": "Camera", "fields": {"fieldOfView": 0.5}}]},
        {"name": "Wide", "components": [{"type": "Camera", "fields": {"fieldOfView": 179}}]},
        {"name": "Narrow", "components": [{"type": "Camera", "fields": {"fieldOfView": 1}}]},
        {"name": "Virtual", "components": [{"type": "VirtualCamera", "fields": {"fieldOfView": 180}}]},
        {"name": "Rig", "template": "Rig.json",
         "overrides": {"Lens": {"components": {"Camera": {"fields": {"fieldOfView": 200}}}}}}
    ]})");
    // The replacement is the default and not the nearest limit: 0.5 becomes 60, not 1, and 200
    // becomes 60, not 179.
    EXPECT_THAT(Lines(errors),
                UnorderedElementsAre("Scene.json: Backwards: Camera.fieldOfView: -60 degrees is outside 1 to 179; 60 is used",
                                     "Scene.json: Closed: Camera.fieldOfView: 0.5 degrees is outside 1 to 179; 60 is used",
                                     "Scene.json: Virtual: VirtualCamera.fieldOfView: 180 degrees is outside 1 to 179; 60 is used",
                                     "Scene.json: Rig/Lens (in Rig.json): Camera.fieldOfView: 200 degrees is outside 1 to 179; 60 is used"));
    // Serves the Camera objects only; VirtualCamera is a different component type and is read
    // separately below.
    const auto fieldOfView = [this](const std::string& path) {
        return scene->FindByPath(path)->GetComponent<Camera>()->FieldOfView();
    };
    EXPECT_FLOAT_EQ(fieldOfView("Backwards"), 60.0f);
    EXPECT_FLOAT_EQ(fieldOfView("Closed"), 60.0f);
    EXPECT_FLOAT_EQ(fieldOfView("Rig/Lens"), 60.0f);
    EXPECT_FLOAT_EQ(fieldOfView("Wide"), 179.0f);
    EXPECT_FLOAT_EQ(fieldOfView("Narrow"), 1.0f);
    EXPECT_FLOAT_EQ(scene->FindByPath("Virtual")->GetComponent<VirtualCamera>()->FieldOfView(), 60.0f);
    // A ray through the top of the screen goes forward and up, not mirrored behind the camera.
    const Ray ray = scene->FindByPath("Backwards")->GetComponent<Camera>()->ScreenPointToRay({270, 960, 0});
    // The object has no rotation, so forward is +z and up is +y. Had the -60 been kept, the ray
    // could come out mirrored.
    EXPECT_GT(ray.direction.z, 0.0f);
    EXPECT_GT(ray.direction.y, 0.0f);
}

TEST_F(SceneReaderTest, ATemplateThatIncludesItselfIsReportedWhereTheLoopCloses) {
    // A and B include each other, while Self includes itself, the shortest possible loop. The
    // instance inside B has no name, which is why its path ends in "(template instance)"; the one
    // inside Self is called "Again" and is reported by that name.
    Write("templates/A.json", R"({"kind": "template", "root": {"name": "A", "children": [{"template": "templates/B.json"}]}})");
    Write("templates/B.json", R"({"kind": "template", "root": {"name": "B", "children": [{"template": "templates/A.json"}]}})");
    Write("templates/Self.json", R"({"kind": "template", "root": {"name": "Self", "children": [{"template": "templates/Self.json", "name": "Again"}]}})");
    Load(R"({"kind": "scene", "objects": [{"template": "templates/A.json"}, {"template": "templates/Self.json"}]})");
    EXPECT_THAT(Lines(errors), UnorderedElementsAre(
        "templates/B.json: B/(template instance): template: template includes itself: templates/A.json -> templates/B.json -> templates/A.json",
        "templates/Self.json: Self/Again: template: template includes itself: templates/Self.json -> templates/Self.json"));
    // Only the instance that would close the loop is refused; the B inside A is still built.
    EXPECT_NE(scene->FindByPath("A/B"), nullptr);
}

// Deep enough to overflow the stack if the reader followed it all the way down.
TEST_F(SceneReaderTest, ObjectsNestedTooDeeplyAreReportedAndLeftOut) {
    constexpr int DEPTH = 30000;
    std::string text = R"({"kind": "scene", "objects": [)";
    for (int i = 0; i < DEPTH; ++i) {
        text += R"({"name": "a", "children": [)";
    }
    // Each level opened one object and one list, so each is closed by "]}"; the last "]}" after
    // the loop closes the scene's own list and object.
    for (int i = 0; i < DEPTH; ++i) {
        text += "]}";
    }
    text += "]}";
    Load(text);
    std::string deepest = "a";
    // Starts at 1 because the path already holds one name, so it ends with MAX_DEPTH names; a
    // limit of 3 would give "a/a/a".
    for (int i = 1; i < SceneReader::MAX_DEPTH; ++i) {
        deepest += "/a";
    }
    // One error stands for the whole chain below the limit, not one for each object left out. The
    // text is cut to 2000 characters because the paths in it can be very long.
    ASSERT_EQ(errors.Count(), 1u) << errors.Format().substr(0, 2000);
    EXPECT_EQ(errors[0].objectPath, deepest);
    EXPECT_EQ(errors[0].field, "children");
    EXPECT_THAT(errors[0].message, HasSubstr("nest deeper than"));
    ASSERT_NE(scene->FindByPath(deepest), nullptr);
    EXPECT_EQ(scene->FindByPath(deepest)->GetTransform().ChildCount(), 0u);
    // There is one object per level, so the count equals the limit: the object at the limit is
    // kept and its children are dropped.
    EXPECT_EQ(scene->ObjectCount(), static_cast<size_t>(SceneReader::MAX_DEPTH));
}

TEST_F(SceneReaderTest, FilesThatAreNotScenesFailToLoad) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The first case is broken JSON, and column 16 is the second of the two commas. The others
    // parse well but are not scenes: a list at the top, a missing kind, and a file of another
    // kind.
    const Case cases[] = {
        {"{\"kind\": \"scene\", \"objects\": [\n  {\"name\": \"A\",,}\n]}", "line 2, column 16: syntax error"},
        {"[1, 2]", "expected an object with \"kind\": \"scene\", got a list"},
        {"{\"objects\": []}", "missing \"kind\": \"scene\""},
        {"{\"kind\": \"template\", \"root\": {}}", "this is a template file, not a scene file"},
    };
    for (const Case& test : cases) {
        errors.Clear();
        Write("Bad.json", test.text);
        // Calls the loader directly with a fresh scene for each case, because the returned bool is
        // what is tested here.
        Scene bad(engine, "Bad", "Bad.json", Scene::State::Building);
        EXPECT_FALSE(content.LoadScene(bad, "Bad.json", errors)) << test.text;
        ASSERT_EQ(errors.Count(), 1u) << errors.Format();
        EXPECT_EQ(errors[0].file, "Bad.json");
        EXPECT_THAT(errors[0].message, HasSubstr(test.message));
    }
    // No file of this name was written, so a missing file has to end in false just like an
    // unusable one.
    Scene missing(engine, "Missing", "Missing.json", Scene::State::Building);
    EXPECT_FALSE(content.LoadScene(missing, "Missing.json", errors));
}

}  // namespace
}  // namespace engine::test
