/*
 * Drives an Animator frame by frame with controllers built in code and checks its state, the pose
 * it writes to a child bone, the events it raises and the root motion it produces. Tests set
 * parameters or call Play, tick the engine, then read the results back. Expected numbers follow
 * from the clips' keys and a frame of a sixtieth of a second. A transition taken during a tick
 * enters its state at the end of that tick, so the new state starts to advance one frame later,
 * whereas Play and CrossFade act at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// The tests' arithmetic rests on one engine tick advancing the animation by this much.
constexpr float FRAME = 1.0f / 60.0f;

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// The y angle from eulerAngles comes from an arcsine and stays within -90 to 90 degrees, so a yaw
// of 100 would read back as 80. The poses measured in these tests stay inside that range.
float YawOf(const glm::quat& rotation) {
    return glm::degrees(glm::eulerAngles(rotation).y);
}

// Records the clip events it is handed, in order.
class EventLog : public Component {
    QUIVER_COMPONENT(EventLog)

public:
    // Calls are kept as text with their argument, such as \"Step 1\", so one comparison checks
    // order and values together.
    std::vector<std::string> calls;

    void Release() { calls.push_back("Release"); }
    void Step(int foot) { calls.push_back("Step " + std::to_string(foot)); }
    void Say(const std::string& text) { calls.push_back("Say " + text); }
};

// Takes the root motion itself and counts the hand-overs.
class MotionTaker : public Component {
    QUIVER_COMPONENT(MotionTaker)

public:
    int moves = 0;
    glm::vec3 travelled{0.0f};

protected:
    void OnAnimatorMove() override {
        ++moves;
        // The delta is read inside the hook, during the frame it belongs to, and summed so that a
        // test can compare the total distance.
        travelled += GetComponent<Animator>()->DeltaPosition();
    }
};

// A small rig: "Hips" turns 90 degrees a second while walking, the shoot clip releases at 0.5 s.
std::shared_ptr<AnimatorController> MakeController() {
    // Idle has a key for Hips too, so that leaving another state gives the bone a pose to return
    // to.
    auto idle = std::make_shared<AnimationClip>("idle", 1.0f, true);
    idle->AddRotationKey("Hips", 0.0f, Yaw(0.0f));
    auto walk = std::make_shared<AnimationClip>("walk", 1.0f, true);
    walk->AddRotationKey("Hips", 0.0f, Yaw(0.0f));
    walk->AddRotationKey("Hips", 1.0f, Yaw(90.0f));
    // The fields are time, function name, then the string, float and integer arguments. Step uses
    // the integer to tell the two feet apart.
    walk->AddEvent({0.25f, "Step", "", 0.0f, 1});
    walk->AddEvent({0.75f, "Step", "", 0.0f, 2});
    auto shoot = std::make_shared<AnimationClip>("shoot", 1.0f, false);
    shoot->AddRotationKey("Hips", 0.0f, Yaw(-45.0f));
    shoot->AddEvent({0.5f, "Release", "", 0.0f, 0});
    shoot->AddEvent({0.9f, "Say", "done", 0.0f, 0});

    auto controller = std::make_shared<AnimatorController>("hero");
    controller->AddBool("Walk");
    controller->AddInteger("Movement");
    controller->AddFloat("Speed");
    controller->AddTrigger("Shoot");
    controller->AddTrigger("Unused");
    const int base = controller->AddLayer("Base Layer");
    controller->AddState(base, "Idle", idle);
    controller->AddState(base, "Walk", walk);
    // Run plays the walk clip at double speed, so it shares the walk's keys and events.
    controller->AddState(base, "Run", walk, 2.0f);
    controller->AddState(base, "Shoot", shoot);
    // A duration of 0 switches state without a blend, which lets the tests expect the new state
    // after a single frame.
    controller->AddTransition(base, "Idle", "Walk", 0.0f).When(AnimatorCondition::If("Walk"));
    controller->AddTransition(base, "Walk", "Idle", 0.0f).When(AnimatorCondition::IfNot("Walk"));
    // Two separate transitions to Run act as alternatives: either Movement equal to 2 or Speed
    // above 3 is enough.
    controller->AddTransition(base, "Idle", "Run", 0.0f).When(AnimatorCondition::Equals("Movement", 2));
    controller->AddTransition(base, "Idle", "Run", 0.0f).When(AnimatorCondition::Greater("Speed", 3.0f));
    controller->AddAnyStateTransition(base, "Shoot", 0.0f).When(AnimatorCondition::If("Shoot"));
    // No condition here: an exit time of 1.0 means the shot leaves for Idle once its clip has
    // played through.
    controller->AddTransition(base, "Shoot", "Idle", 0.0f).WithExitTime(1.0f);
    return controller;
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        hips = &CreateGameObject("Hips", &hero.GetTransform()).GetTransform();
        animator.SetController(MakeController());
        log.calls.clear();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Tick();
        }
    }

    // Members are built in this order, so the engine and its animation system exist before the
    // hero, and the hero before the components that are added to it. Destruction runs the other
    // way, and the animation system goes before the engine it refers to.
    Engine engine;
    AnimationSystem animation{engine};
    GameObject& hero = CreateGameObject("hero");
    Transform* hips = nullptr;
    EventLog& log = hero.AddComponent<EventLog>();
    Animator& animator = hero.AddComponent<Animator>();
};

TEST_F(AnimatorTest, TransitionsFollowBoolIntegerAndFloatConditions) {
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas below capture nothing.
        void (*set)(Animator&);
        const char* state;
    };
    const Case cases[] = {
        {"bool", [](Animator& a) { a.SetBool("Walk", true); }, "Walk"},
        {"integer", [](Animator& a) { a.SetInteger("Movement", 2); }, "Run"},
        {"integer not matching", [](Animator& a) { a.SetInteger("Movement", 1); }, "Idle"},
        {"float", [](Animator& a) { a.SetFloat(Animator::StringToHash("Speed"), 3.5f); }, "Run"},
        {"float at the threshold", [](Animator& a) { a.SetFloat("Speed", 3.0f); }, "Idle"},
        {"nothing", [](Animator&) {}, "Idle"},
    };
    for (const Case& test : cases) {
        // A fresh controller puts the animator back in Idle with default parameters. Otherwise the
        // Walk flag from the first case would carry over into the following ones.
        animator.SetController(MakeController());
        test.set(animator);
        Frames(1);
        EXPECT_TRUE(animator.IsInState(test.state)) << test.name;
    }
    animator.SetController(MakeController());
    animator.SetBool("Walk", true);
    Frames(2);
    animator.SetBool("Walk", false);
    Frames(1);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, TakenTransitionConsumesItsTriggerOthersStaySet) {
    animator.SetTrigger("Shoot");
    animator.SetTrigger("Unused");
    Frames(1);
    EXPECT_TRUE(animator.IsInState("Shoot"));
    EXPECT_FALSE(animator.IsTriggerSet("Shoot"));
    EXPECT_TRUE(animator.IsTriggerSet("Unused"));
    // Consumed: the any-state transition does not restart the shot on the next frames. The
    // state was entered at the end of the first frame, so it has played 30 frames.
    Frames(30);
    EXPECT_TRUE(animator.IsInState("Shoot"));
    // Thirty frames of a one-second clip give a normalized time of 0.5.
    EXPECT_NEAR(animator.NormalizedTime(), 30.0f * FRAME, 1e-4f);
    // The shot ends by its exit time and goes back to idle.
    Frames(31);
    // Now 61 frames have passed since the shot began, one more than the 60 that reach the exit
    // time.
    EXPECT_TRUE(animator.IsInState("Idle"));
    animator.ResetTrigger("Unused");
    EXPECT_FALSE(animator.IsTriggerSet("Unused"));
}

TEST_F(AnimatorTest, PlayJumpsToANamedStateByPathNameOrHash) {
    animator.Play("Base Layer.Shoot");
    EXPECT_TRUE(animator.IsInState("Shoot"));
    EXPECT_EQ(animator.CurrentStateHash(), Animator::StringToHash("Base Layer.Shoot"));
    // With Walk false, the transition from Walk to Idle would fire on the next tick and spoil the
    // pose check below.
    animator.SetBool("Walk", true);
    // The hash of the bare state name works as well as that of the full path; playback starts half
    // way through the clip.
    animator.Play(Animator::StringToHash("Walk"), 0, 0.5f);
    EXPECT_TRUE(animator.IsInState("Base Layer.Walk"));
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f);
    Frames(1);
    // Half way through the clip the yaw is 45 degrees, and one frame at 90 degrees a second adds
    // 1.5, giving 46.5.
    EXPECT_NEAR(YawOf(hips->LocalRotation()), 45.0f + 90.0f * FRAME, 0.01f);
    // Unknown states are reported and leave the animator where it was.
    animator.Play("Base Layer.Dance");
    animator.Play("Other Layer.Shoot");
    EXPECT_TRUE(animator.IsInState("Walk"));
}

TEST_F(AnimatorTest, EventsReachHandlersByNameWithTheirArguments) {
    animator.AddEventHandler("Release", &log, &EventLog::Release);
    animator.AddEventHandler("Step", &log, &EventLog::Step);
    animator.AddEventHandler("Say", &log, &EventLog::Say);
    animator.SetBool("Walk", true);
    Frames(1);
    // The first frame just enters Walk at time 0, so no event time has been passed yet.
    EXPECT_TRUE(log.calls.empty());
    Frames(60);  // one full loop of the walk, past 0.25 and 0.75
    EXPECT_THAT(log.calls, ::testing::ElementsAre("Step 1", "Step 2"));
    log.calls.clear();
    animator.Play("Base Layer.Shoot");
    // Sixty frames from the start of the shot pass both of its events, at 0.5 and 0.9.
    Frames(60);
    EXPECT_THAT(log.calls, ::testing::ElementsAre("Release", "Say done"));
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsPoseRaisesNothingButTakesParameters) {
    animator.AddEventHandler("Step", &log, &EventLog::Step);
    animator.Play("Walk");
    // Six frames are a tenth of a second, short of the first Step event at 0.25, so the log is
    // still empty when the animator is switched off.
    Frames(6);
    const glm::quat held = hips->LocalRotation();
    animator.SetEnabled(false);
    Frames(60);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_FLOAT_EQ(YawOf(hips->LocalRotation()), YawOf(held));
    // The trigger is stored while the animator is disabled and waits there; the first frame after
    // enabling takes the transition.
    animator.SetTrigger("Shoot");
    EXPECT_TRUE(animator.IsTriggerSet("Shoot"));
    animator.SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(animator.IsInState("Shoot"));
}

TEST_F(AnimatorTest, TransitionWithDurationCrossfadesThePose) {
    auto controller = std::const_pointer_cast<AnimatorController>(std::shared_ptr<const AnimatorController>(MakeController()));
    const int base = 0;
    controller->AddTrigger("Aim");
    controller->AddTransition(base, "Idle", "Shoot", 0.5f).When(AnimatorCondition::If("Aim"));
    animator.SetController(controller);
    animator.SetTrigger("Aim");
    // The trigger is taken at the end of this frame, so the fade has begun but has not advanced.
    Frames(1);
    EXPECT_TRUE(animator.IsInTransition());
    Frames(15);  // a quarter second into the half-second fade: half way from 0 to -45
    EXPECT_NEAR(YawOf(hips->LocalRotation()), -22.5f, 1.0f);
    // That makes 31 frames since the fade began, past the 30 that half a second needs, so the
    // target state stands alone.
    Frames(16);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_TRUE(animator.IsInState("Shoot"));
    EXPECT_NEAR(YawOf(hips->LocalRotation()), -45.0f, 0.01f);

    // CrossFade blends the same way from code, whatever the conditions say.
    animator.CrossFade("Base Layer.Idle", 0.5f);
    Frames(15);
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_NEAR(YawOf(hips->LocalRotation()), -22.5f, 1.0f);
    // Thirty frames complete this fade, without the extra one, because CrossFade starts it outside
    // a tick.
    Frames(15);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, UpperLayerOverridesTheBonesItAnimatesByItsWeight) {
    auto controller = MakeController();
    auto lean = std::make_shared<AnimationClip>("lean", 1.0f, true);
    lean->AddRotationKey("Hips", 0.0f, Yaw(60.0f));
    const int upper = controller->AddLayer("Upper", 0.5f);
    controller->AddState(upper, "Lean", lean);
    animator.SetController(controller);
    Frames(1);
    // The base layer leaves Hips at 0 and the upper layer wants 60, so a weight of 0.5 gives 30.
    EXPECT_NEAR(YawOf(hips->LocalRotation()), 30.0f, 0.01f);
    EXPECT_TRUE(animator.IsInState("Lean", 1));
}

// Root motion: the "walk forward" clip moves its root 2 m a second along z.
std::shared_ptr<AnimatorController> MakeMovingController() {
    auto forward = std::make_shared<AnimationClip>("forward", 1.0f, true);
    // The empty path addresses the animated object itself instead of a bone below it.
    forward->AddPositionKey("", 0.0f, glm::vec3(0.0f));
    forward->AddPositionKey("", 1.0f, glm::vec3(0.0f, 0.0f, 2.0f));
    auto controller = std::make_shared<AnimatorController>("mover");
    controller->AddState(controller->AddLayer("Base Layer"), "Forward", forward);
    return controller;
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectOrGoesToTheHook) {
    hero.GetTransform().SetRotation(Yaw(90.0f));  // forward is world +x
    animator.SetController(MakeMovingController());
    animator.SetApplyRootMotion(true);
    Frames(30);
    // Half a second at 2 m a second is 1 m. The clip moves along its own z, which the hero's 90
    // degree yaw turns into world x.
    EXPECT_NEAR(hero.GetTransform().Position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(hero.GetTransform().Position().z, 0.0f, 1e-3f);

    // A component with the hook takes the motion; the object stays where it is.
    MotionTaker& taker = hero.AddComponent<MotionTaker>();
    const glm::vec3 before = hero.GetTransform().Position();
    Frames(30);
    EXPECT_EQ(taker.moves, 30);
    // These 30 frames run up to the end of the looping clip, and the distance is still a full
    // metre: the loop must not count as a jump back. The delta arrives in world space, hence x.
    EXPECT_NEAR(taker.travelled.x, 1.0f, 1e-3f);
    EXPECT_EQ(hero.GetTransform().Position(), before);

    // Disabled: no motion and no hook.
    animator.SetEnabled(false);
    Frames(10);
    EXPECT_EQ(taker.moves, 30);
}

TEST_F(AnimatorTest, UnknownParametersAreReportedAndIgnored) {
    animator.SetBool("Jump", true);
    animator.SetInteger("Walk", 3);  // a bool, not an integer
    animator.SetTrigger(12345);
    // Reading a parameter that does not exist, or reading it as the wrong type, gives false or 0.
    EXPECT_FALSE(animator.GetBool("Jump"));
    EXPECT_FALSE(animator.GetBool("Walk"));
    EXPECT_EQ(animator.GetInteger("Walk"), 0);
    Frames(1);
    // Had the integer 3 been stored in the bool Walk, the animator would have left Idle on that
    // frame.
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST(AnimatorController, ValidateNamesTransitionsThatCanNeverBeTaken) {
    auto controller = MakeController();
    ContentErrors errors;
    // The unmodified controller passes and adds no errors, so the count of three below comes from
    // the transitions added next.
    EXPECT_TRUE(controller->Validate("hero", errors));
    controller->AddTransition(0, "Run", "Idle");                                   // no conditions, no exit time
    controller->AddTransition(0, "Run", "Walk").When(AnimatorCondition::If("Fly"));  // unknown parameter
    controller->AddTransition(0, "Walk", "Run").When(AnimatorCondition::Greater("Walk", 1.0f));  // a bool
    EXPECT_FALSE(controller->Validate("hero", errors));
    ASSERT_EQ(errors.Count(), 3u) << errors.Format();
    // Errors come in the order of the states, not of the calls above: Walk was added to the layer
    // before Run, so its fault is first although its transition was added last. Run's two faults
    // then keep their own order.
    EXPECT_EQ(errors[0].field, "layer \"Base Layer\" state \"Walk\"");
    EXPECT_THAT(errors[0].message, ::testing::HasSubstr("does not apply to parameter \"Walk\""));
    EXPECT_THAT(errors[1].message, ::testing::HasSubstr("needs conditions or an exit time"));
    EXPECT_THAT(errors[2].message, ::testing::HasSubstr("no parameter \"Fly\""));
}

}  // namespace
}  // namespace engine
