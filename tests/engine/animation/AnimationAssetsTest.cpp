/*
 * Writes JSON descriptions of clips and controllers to files, loads them through the content
 * system and checks either the objects that come out or the errors that are reported. The good
 * path goes from a scene file to its Animator, from there to the controller file and on to the
 * clip that a state names. The bad paths load assets directly and look for errors that point at
 * the exact field. The fixture's error list is shared by the loads in a test, so a test that loads
 * repeatedly has to clear it in between.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/animation/AnimationAssets.h"
#include "engine/animation/Animator.h"
#include "tests/engine/content/ContentFixture.h"

namespace engine::test {
namespace {

using ::testing::HasSubstr;

// The events are listed out of time order, 0.4 before 0.2, which lets the controller test see them
// sorted. The rotation keys here have three numbers each.
constexpr const char* SHOOT_CLIP = R"({
    "kind": "animationClip", "name": "Shoot", "length": 1.2, "loop": false,
    "bones": [{"path": "Hips/Spine",
               "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1.2, "value": [0, 90, 0]}]}],
    "events": [{"time": 0.4, "function": "Shoot"}, {"time": 0.2, "function": "Draw", "int": 2}]
})";

// Covers a parameter of each of three types, conditions, an exit time and an any-state transition.
// Idle has no clip, which is allowed, while Shoot names the clip file that the fixture writes.
// Idle's first transition leads to a state described after it, so names must be resolved once the
// states are known.
constexpr const char* HERO_CONTROLLER = R"({
    "kind": "animatorController", "name": "Hero",
    "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Movement", "type": "int", "default": 1},
                   {"name": "Shoot", "type": "trigger"}],
    "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
        {"name": "Idle", "transitions": [
            {"to": "Shoot", "duration": 0.05, "conditions": [{"parameter": "Shoot", "mode": "if"}]},
            {"to": "Idle", "exitTime": 0.9, "conditions": [{"parameter": "Movement", "mode": "equals", "value": 0}]}]},
        {"name": "Shoot", "clip": "anim/Shoot.json", "speed": 1.5}
    ], "anyState": [{"to": "Idle", "canTransitionToSelf": false,
                     "conditions": [{"parameter": "Walk", "mode": "ifNot"}]}]}]
})";

class AnimationAssetsTest : public ContentFixture {
protected:
    // The component type and the asset kinds must be registered before a test loads a file that
    // uses them. The clip is written here because the valid controller refers to it by path.
    AnimationAssetsTest() {
        ComponentRegistry::Register<Animator>();
        RegisterAnimationAssetKinds(content.Assets());
        Write("anim/Shoot.json", SHOOT_CLIP);
    }
};

TEST_F(AnimationAssetsTest, ControllerFileReadsWithItsClipsAndReachesTheAnimatorField) {
    Write("anim/Hero.json", HERO_CONTROLLER);
    Load(R"({"kind": "scene", "objects": [
        {"name": "Hero", "components": [{"type": "Animator",
            "fields": {"controller": "anim/Hero.json", "applyRootMotion": true}}]}]})");
    // An assert, since the lines below follow pointers that a failed load may leave empty.
    ASSERT_TRUE(errors.Empty()) << errors.Format();
    const Animator* animator = scene->FindByPath("Hero")->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->Controller(), nullptr);
    EXPECT_TRUE(animator->ApplyRootMotion());

    const AnimatorController& controller = *animator->Controller();
    EXPECT_EQ(controller.Name(), "Hero");
    ASSERT_EQ(controller.Parameters().size(), 3u);
    EXPECT_EQ(controller.Parameters()[1].defaultInt, 1);
    const AnimatorLayer& base = controller.Layers().at(0);
    ASSERT_EQ(base.states.size(), 2u);
    // A state's full path is the layer name, a dot and the state name, and the hash is taken over
    // that whole string.
    EXPECT_EQ(base.states[1].fullPathHash, AnimatorController::StringToHash("Base Layer.Shoot"));
    EXPECT_FLOAT_EQ(base.states[1].speed, 1.5f);
    const AnimationClip& clip = *base.states[1].clip;
    EXPECT_FLOAT_EQ(clip.Length(), 1.2f);
    EXPECT_EQ(clip.FindBone("Hips/Spine"), 0);
    // Events come in time order whatever the file's order.
    ASSERT_EQ(clip.Events().size(), 2u);
    EXPECT_EQ(clip.Events()[0].functionName, "Draw");
    EXPECT_EQ(clip.Events()[0].intParameter, 2);
    const AnimatorTransition& toShoot = base.states[0].transitions.at(0);
    // The target name \"Shoot\" has become an index into the layer's states: Idle is 0 and Shoot
    // is 1.
    EXPECT_EQ(toShoot.destination, 1);
    EXPECT_FLOAT_EQ(toShoot.duration, 0.05f);
    EXPECT_TRUE(base.states[0].transitions.at(1).hasExitTime);
    EXPECT_EQ(base.states[0].transitions.at(1).conditions.at(0).mode, AnimatorConditionMode::Equals);
    EXPECT_FALSE(base.anyStateTransitions.at(0).canTransitionToSelf);
    // The clip file is loaded once and shared.
    EXPECT_EQ(content.Assets().Load<AnimationClip>("anim/Shoot.json", errors).Get(), &clip);
}

TEST_F(AnimationAssetsTest, BrokenDescriptionsNameTheFileAndTheField) {
    // The field is the full path to the faulty value, with the list index and, where the entry has
    // a name, that name in quotes. The message is just a fragment of the expected text.
    struct Case {
        const char* text;
        const char* field;
        const char* message;
    };
    // Apart from the fault under test the descriptions are kept small. The missing clip is a path
    // that no test writes, 1e300 does not fit a 32-bit integer, and -1e39 lies beyond the float
    // range of about 3.4e38 in size.
    const Case cases[] = {
        {R"({"kind": "animatorController", "layers": []})", "layers", "at least one layer"},
        {R"({"kind": "animatorController", "parameters": [{"name": "Walk", "type": "flag"}],
            "layers": [{"name": "Base Layer", "states": [{"name": "Idle"}]}]})",
         "parameters[0] \"Walk\"", "\"type\" must be"},
        {R"({"kind": "animatorController", "layers": [{"name": "Base Layer", "weight": "heavy",
            "states": [{"name": "Idle"}]}]})",
         "layers[0] \"Base Layer\".weight", "must be a number"},
        {R"({"kind": "animatorController", "layers": [{"name": "Base Layer",
            "states": [{"name": "Idle", "clip": "anim/Missing.json"}]}]})",
         "layers[0] \"Base Layer\".states[0] \"Idle\".clip", "no clip"},
        {R"({"kind": "animatorController", "layers": [{"name": "Base Layer",
            "states": [{"name": "Idle", "transitions": [{"to": "Run", "exitTime": 1}]}]}]})",
         "layers[0] \"Base Layer\".states[0] \"Idle\".transitions[0].to", "must name a state"},
        {R"({"kind": "animatorController", "parameters": [{"name": "Walk", "type": "bool"}],
            "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "transitions": [
                {"to": "Idle", "conditions": [{"parameter": "Walk", "mode": "greater", "value": 1}]}]}]}]})",
         "layers[0] \"Base Layer\".states[0] \"Idle\".transitions[0].conditions[0].mode", "does not apply"},
        {R"({"kind": "animatorController", "layers": [{"name": "Base Layer",
            "states": [{"name": "Idle", "transitions": [{"to": "Idle"}]}]}]})",
         "layers[0] \"Base Layer\".states[0] \"Idle\".transitions[0]", "needs conditions or an exit time"},
        {R"({"kind": "animatorController", "layers": [{"name": "Base Layer",
            "states": [{"transitions": [{"to": "Idle", "exitTime": 1}]}, {"name": "Idle"}]}]})",
         "layers[0] \"Base Layer\".states[0]", "a state needs a \"name\""},
        {R"({"kind": "animatorController", "parameters": [{"name": "Count", "type": "int", "default": 1e300}],
            "layers": [{"name": "Base Layer", "states": [{"name": "Idle"}]}]})",
         "parameters[0] \"Count\".default", "1e+300 is outside -2147483648..2147483647"},
        {R"({"kind": "animatorController", "parameters": [{"name": "Speed", "type": "float"}],
            "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "transitions": [
                {"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "greater", "value": -1e39}]}]}]}]})",
         "layers[0] \"Base Layer\".states[0] \"Idle\".transitions[0].conditions[0].value", "too large for a float"},
    };
    int index = 0;
    for (const Case& test : cases) {
        // The cases get separate names, Bad0.json, Bad1.json and so on. Loaded assets are shared
        // by path, so reusing a name could return an earlier result instead of reading the new
        // text.
        const std::string file = "anim/Bad" + std::to_string(index++) + ".json";
        Write(file, test.text);
        // Without this, errors from earlier cases would pile up in the list and in the failure
        // message.
        errors.Clear();
        content.Assets().Load<AnimatorController>(file, errors);
        bool found = false;
        for (const ContentError& error : errors.All()) {
            // File and field must match exactly and the message must contain the fragment, all in
            // the same error. Further errors from the same file do not fail the case.
            found = found || (error.file == file && error.field == test.field &&
                              error.message.find(test.message) != std::string::npos);
        }
        EXPECT_TRUE(found) << file << " wanted " << test.field << ": " << test.message << "\n got " << errors.Format();
    }
}

TEST_F(AnimationAssetsTest, BrokenClipFieldsAreReported) {
    // One file holds several faults at once: a position with two numbers, an all-zero four-number
    // rotation, an event at 2 in a clip of length 1, a number where a string belongs and an
    // integer out of range. Loading must carry on past the first fault for the later ones to be
    // found.
    Write("anim/BadClip.json", R"({"kind": "animationClip", "length": 1,
        "bones": [{"path": "Hips", "position": [{"time": 0, "value": [1, 2]}]},
                  {"path": "Head", "rotation": [{"time": 0, "value": [0, 0, 0, 0]}]}],
        "events": [{"time": 2, "function": "Late"}, {"time": 0.5, "function": "Say", "string": 3},
                   {"time": 0.5, "function": "Count", "int": 1e300}]})");
    content.Assets().Load<AnimationClip>("anim/BadClip.json", errors);
    std::vector<std::string> lines;
    for (const ContentError& error : errors.All()) {
        lines.push_back(error.Format());
    }
    // The checks accept the errors in whatever order they come. Event indices follow the file's
    // order, so events[1] is Say and events[2] is Count.
    EXPECT_THAT(lines, ::testing::Contains(HasSubstr("anim/BadClip.json")));
    EXPECT_THAT(lines, ::testing::Contains(HasSubstr("bones[0] \"Hips\"")));
    EXPECT_THAT(lines, ::testing::Contains(HasSubstr("must not be all zeros")));
    EXPECT_THAT(lines, ::testing::Contains(HasSubstr("events[0]")));
    EXPECT_THAT(lines, ::testing::Contains(HasSubstr("events[1].string")));
    EXPECT_THAT(lines, ::testing::Contains(HasSubstr("events[2].int: 1e+300 is outside -2147483648..2147483647")));
}

}  // namespace
}  // namespace engine::test
