#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/navigation/RegisterNavigationComponents.h"
#include "game/player/AgentLinkMover.h"
#include "game/player/Player.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

// Destroys a link at the end of the frame in which an agent has come onto it, so that the link
// mover finds the link without its owner.
class LinkBreaker : public engine::Component {
    QUIVER_COMPONENT(LinkBreaker)

public:
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::GameObject> link;

protected:
    void LateUpdate() override {
        if (agent.Get() != nullptr && agent->IsOnOffMeshLink() && link.Get() != nullptr) {
            engine::Destroy(link.Get());
            link = nullptr;
        }
    }
};

// Two floors along +Z with a 4 m gap between them (z 12 to 16) and a one-way link across it,
// 6 m long, from (0, 0, 11) to (0, 0, 17). The hero (agent speed 3, linear curves, the height
// curve constantly 1) stands at z = 5 and is sent to z = 25. Frames last 1/64 s, so that
// normalised times add up exactly.
class AgentLinkMoverTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 64.0;

    struct Setup {
        int area = AgentLinkMover::JUMP_AREA;
        float jumpDuration = 1.0f;
        float jumpHeight = 2.0f;
        // The agent walks at 3 m/s to the link and stands still once on it.
        bool stopOnLink = false;
        bool breakLink = false;
    };

    void Build(const Setup& setup) {
        stopOnLink = setup.stopOnLink;
        engine::RegisterNavigationComponents();
        run.engine.Scenes().RegisterScene("level", [setup](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("Navigation").AddComponent<engine::NavMeshSurface>();
            const auto floor = [&scene](const char* name, float fromZ, float toZ) {
                engine::GameObject& object = scene.CreateGameObject(name);
                object.GetTransform().SetPosition({0, -0.1f, (fromZ + toZ) / 2});
                object.AddComponent<engine::NavMeshSource>().SetBox(glm::vec3(0.0f), {6, 0.2f, toZ - fromZ});
            };
            floor("Near", -2, 12);
            floor("Far", 16, 30);
            engine::GameObject& link = scene.CreateGameObject("Gap");
            engine::GameObject& start = scene.CreateGameObject("Start", &link.GetTransform());
            engine::GameObject& end = scene.CreateGameObject("End", &link.GetTransform());
            start.GetTransform().SetPosition({0, 0, 11});
            end.GetTransform().SetPosition({0, 0, 17});
            auto& offMeshLink = link.AddComponent<engine::OffMeshLink>();
            offMeshLink.SetStartTransform(&start.GetTransform());
            offMeshLink.SetEndTransform(&end.GetTransform());
            offMeshLink.SetBiDirectional(false);
            offMeshLink.SetArea(setup.area);

            engine::GameObject& hero = scene.CreateGameObject("Hero");
            hero.GetTransform().SetPosition({0, 0, 5});
            auto& agent = hero.AddComponent<engine::NavMeshAgent>();
            agent.SetRadius(0.4f);
            agent.SetSpeed(3.0f);
            auto& animator = hero.AddComponent<engine::Animator>();
            auto controller = std::make_shared<engine::AnimatorController>("Hero");
            controller->AddTrigger("Jump");
            controller->AddTrigger("EndFall");
            controller->AddState(controller->AddLayer("Base"), "Idle", nullptr);
            animator.SetController(controller);
            Set(hero.AddComponent<Player>(), "animator", engine::Ref<engine::Animator>(&animator));
            AgentLinkMover& mover = hero.AddComponent<AgentLinkMover>();
            Set(mover, "_jumpDuration", setup.jumpDuration);
            Set(mover, "jumpHeight", setup.jumpHeight);
            Set(mover, "_yOffsetAnimationCurveWall", engine::Curve::Constant(0.5f));
            if (setup.breakLink) {
                LinkBreaker& breaker = scene.CreateGameObject("Breaker").AddComponent<LinkBreaker>();
                breaker.agent = &agent;
                breaker.link = &link;
            }
            return true;
        });
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
        hero = run.engine.Scenes().FindGameObject("Hero");
        Agent().SetDestination({0, 0, 25});
    }

    engine::NavMeshAgent& Agent() { return *hero->GetComponent<engine::NavMeshAgent>(); }
    AgentLinkMover& Mover() { return *hero->GetComponent<AgentLinkMover>(); }
    engine::Animator& HeroAnimator() { return *hero->GetComponent<engine::Animator>(); }
    glm::vec3 Position() const { return hero->GetTransform().Position(); }
    int Frame() const { return static_cast<int>(run.engine.GetTime().FrameCount()); }
    void Frames(int frames) {
        for (; frames > 0; --frames) {
            run.engine.Tick();
        }
    }

    // Frames of the mover's trace lines, by event.
    std::vector<int> FramesOf(const std::string& event) const {
        std::vector<int> frames;
        for (const auto& line : run.Lines("AgentLinkMover")) {
            if (line.value("event", "") == event) {
                frames.push_back(line.value("frame", -1));
            }
        }
        return frames;
    }
    // What the mover logged at `level`.
    std::vector<std::string> Logged(const std::string& level) const {
        std::vector<std::string> texts;
        for (const auto& line : run.Lines("Log")) {
            if (line.value("level", "") == level && line.value("text", "").starts_with("AgentLinkMover")) {
                texts.push_back(line.value("text", ""));
            }
        }
        return texts;
    }
    // Steps until the crossing starts; false when it never does.
    bool UntilCrossing() {
        for (int frame = 0; frame < 64 * 10; ++frame) {
            if (stopOnLink && Agent().IsOnOffMeshLink()) {
                Agent().SetSpeed(0.0f);
            }
            run.engine.Tick();
            if (!FramesOf("StartJump").empty()) {
                return true;
            }
        }
        return false;
    }
    // Steps until the hero has walked on to the far floor's end; false when he never does.
    bool ReachesTheFarFloor() {
        for (int frame = 0; frame < 64 * 20; ++frame) {
            run.engine.Tick();
            if (glm::distance(Position(), glm::vec3(0, 0, 25)) < 0.3f) {
                return true;
            }
        }
        return false;
    }

    game::test::TracedEngine run{std::make_unique<engine::FixedFrameClock>(FRAME)};
    engine::NavigationSystem navigation{run.engine};
    engine::GameObject* hero = nullptr;
    bool stopOnLink = false;
};

// A jump of 1 s: "Jump" as it starts, "EndFall" in the first frame past 0.7 s, the end in the first
// frame past 1 s; on the way the hero is 4 h t (1 - t) above the straight line, h at its middle.
TEST_F(AgentLinkMoverTest, AJumpLandsAtSevenTenthsAndRisesOnAParabola) {
    Build({});
    ASSERT_TRUE(UntilCrossing());
    const int start = Frame();
    const glm::vec3 from = Position();
    const glm::vec3 to = Agent().CurrentOffMeshLinkData().endPosition;
    EXPECT_TRUE(Mover().IsJumpedOrWall());
    EXPECT_TRUE(HeroAnimator().IsTriggerSet("Jump"));
    float highest = 0.0f;
    for (int step = 1; step < 64; ++step) {
        run.engine.Tick();
        const float t = static_cast<float>(step) / 64.0f;
        const glm::vec3 line = from + (to - from) * t;
        SCOPED_TRACE(t);
        EXPECT_NEAR(Position().z, line.z, 1e-3f);
        EXPECT_NEAR(Position().y - line.y, 4.0f * 2.0f * t * (1.0f - t), 1e-3f);
        highest = std::max(highest, Position().y - line.y);
        // 45 frames of 1/64 s are the first past 0.7 s, counting the frame the jump started in.
        EXPECT_EQ(HeroAnimator().IsTriggerSet("EndFall"), step >= 44);
    }
    EXPECT_FLOAT_EQ(highest, 2.0f);
    EXPECT_EQ(FramesOf("EndJump"), std::vector<int>{start + 44});
    EXPECT_TRUE(FramesOf("FullEndJump").empty());
    run.engine.Tick();
    EXPECT_EQ(FramesOf("FullEndJump"), std::vector<int>{start + 64});
    EXPECT_FALSE(Mover().IsJumpedOrWall());
    EXPECT_TRUE(ReachesTheFarFloor());
}

// A wall run lasts the link's length over the agent's speed, 6 m at 3 m/s: 2 s, with the wall
// curve's height and no jump triggers.
TEST_F(AgentLinkMoverTest, AWallRunOfSixMetresAtThreeMetresASecondLastsTwoSeconds) {
    Build({.area = AgentLinkMover::WALL_AREA});
    ASSERT_TRUE(UntilCrossing());
    const int start = Frame();
    const float floorHeight = Agent().CurrentOffMeshLinkData().startPosition.y;
    Frames(64);
    EXPECT_NEAR(Position().y - floorHeight, 0.5f, 1e-3f);
    Frames(63);
    EXPECT_TRUE(Mover().IsJumpedOrWall());
    run.engine.Tick();
    EXPECT_EQ(FramesOf("FullEndJump"), std::vector<int>{start + 128});
    EXPECT_FALSE(HeroAnimator().IsTriggerSet("Jump"));
    EXPECT_FALSE(HeroAnimator().IsTriggerSet("EndFall"));
    EXPECT_TRUE(ReachesTheFarFloor());
}

// Crossings that would never end, or that the mover has no way for, end without hanging the
// walk: at once for a jump of no time and a wall run at no speed, by the agent's own traversal
// for a link of another area or a link that has gone.
TEST_F(AgentLinkMoverTest, CrossingsThatCouldNeverEndLetTheHeroWalkOn) {
    const struct {
        const char* name;
        Setup setup;
        bool atOnce;
        const char* logged;
    } cases[] = {
        {"jump of no duration", {.jumpDuration = 0.0f}, true, "completes at once"},
        {"wall run at no speed", {.area = AgentLinkMover::OTHER_WALL_AREA, .stopOnLink = true}, true, "completes at once"},
        {"link of area 5", {.area = 5}, false, "link \"Gap\" from"},
        {"link gone", {.breakLink = true}, false, "link without owner from"},
    };
    for (const auto& crossing : cases) {
        SCOPED_TRACE(crossing.name);
        engine::Trace::ClearLines();
        Build(crossing.setup);
        if (crossing.atOnce) {
            ASSERT_TRUE(UntilCrossing());
        } else {
            ASSERT_TRUE(ReachesTheFarFloor());
            EXPECT_TRUE(FramesOf("StartJump").empty());
        }
        if (crossing.atOnce) {
            ASSERT_EQ(FramesOf("StartJump").size(), 1u);
            EXPECT_EQ(FramesOf("EndJump"), FramesOf("StartJump"));
            EXPECT_EQ(FramesOf("FullEndJump"), FramesOf("StartJump"));
            EXPECT_FALSE(Mover().IsJumpedOrWall());
            Frames(2);
            EXPECT_FALSE(Agent().IsOnOffMeshLink());
            EXPECT_GT(Position().z, 16.0f);
        }
        const std::vector<std::string> logged = Logged(crossing.atOnce ? "warning" : "error");
        ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
        EXPECT_NE(logged[0].find(crossing.logged), std::string::npos) << logged[0];
        Agent().SetSpeed(3.0f);
        EXPECT_TRUE(ReachesTheFarFloor());
    }
}

}  // namespace
