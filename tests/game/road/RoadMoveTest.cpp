#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/road/RoadMove.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

// A road of stretches 10 m long moving 1 m per physics step (one step a frame), recycled once the
// front one has passed x = 5. Each stretch is a kinematic body with a surface and a tree.
class RoadMoveTest : public ::testing::Test {
protected:
    void Build(std::vector<float> stretches, float startAt, float speed = 60.0f, float maxRange = 5.0f) {
        run.engine.Scenes().RegisterScene("level", [=, this](engine::Scene& scene, std::string&) {
            std::vector<RoadPart> parts;
            for (size_t i = 0; i < stretches.size(); ++i) {
                engine::GameObject& root = Stretch(scene, "Stretch " + std::to_string(i), stretches[i]);
                parts.push_back(RoadPart{engine::Ref<engine::Transform>(&root.GetTransform()), {}, 0});
                roots.push_back(&root);
            }
            start = &Stretch(scene, "Start", startAt);
            road = &scene.CreateGameObject("Road").AddComponent<RoadMove>();
            Set(*road, "_moveSpeed", speed);
            Set(*road, "_renewableRoad", parts);
            Set(*road, "_startRoadPart", engine::Ref<engine::GameObject>(start));
            Set(*road, "_maxRange", maxRange);
            return true;
        });
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
    }
    engine::GameObject& Stretch(engine::Scene& scene, const std::string& name, float x) {
        engine::GameObject& root = scene.CreateGameObject(name);
        root.GetTransform().SetPosition({x, 0, 0});
        engine::Rigidbody& body = root.AddComponent<engine::Rigidbody>();
        Set(body, "isKinematic", true);
        Set(body, "useGravity", false);
        engine::GameObject& surface = scene.CreateGameObject("Surface", &root.GetTransform());
        Set(surface.AddComponent<engine::BoxCollider>(), "size", glm::vec3(10, 0.2f, 10));
        scene.CreateGameObject("Tree", &root.GetTransform()).GetTransform().SetLocalPosition({2, 0, 6});
        return root;
    }
    float X(const engine::GameObject* object) const { return object->GetTransform().Position().x; }
    std::vector<int> Recycled() const {
        std::vector<int> indices;
        for (const auto& line : run.Lines("RoadMove")) {
            indices.push_back(line["index"].get<int>());
        }
        return indices;
    }

    game::test::TracedEngine run;
    engine::PhysicsWorld physics{run.engine};
    RoadMove* road = nullptr;
    std::vector<engine::GameObject*> roots;
    engine::GameObject* start = nullptr;
};

// With two stretches the front one goes, each time, straight behind the other, one step back: the
// road never opens a gap or overlaps, round after round.
TEST_F(RoadMoveTest, WithTwoStretchesEachRecyclingPutsTheFrontOneOneStretchBehindTheOther) {
    Build({0, -10}, -20);
    EXPECT_FLOAT_EQ(road->Offset().x, -10.0f);
    for (int frame = 0; frame < 60; ++frame) {
        run.engine.Tick();
        EXPECT_NEAR(std::abs(X(roots[0]) - X(roots[1])), 10.0f, 1e-3f) << "frame " << frame;
        EXPECT_LE(std::max(X(roots[0]), X(roots[1])), 6.0f + 1e-3f);
    }
    EXPECT_EQ(Recycled(), (std::vector<int>{0, 1, 0, 1, 0, 1}));
}

// The start stretch slides with the road and is hidden at the first recycling, wherever it is then:
// behind the road (where the recycled stretch takes its place) or ahead of it.
TEST_F(RoadMoveTest, TheStartStretchSlidesUntilTheFirstRecyclingAndIsThenHidden) {
    for (const float startAt : {-20.0f, 30.0f}) {
        SCOPED_TRACE(startAt);
        roots.clear();
        Build({0, -10}, startAt);
        int frames = 1;
        while (Recycled().empty()) {
            EXPECT_TRUE(start->ActiveSelf());
            EXPECT_NEAR(X(start), startAt + static_cast<float>(frames), 1e-3f);
            run.engine.Tick();
            ++frames;
        }
        EXPECT_FALSE(start->ActiveSelf());
        EXPECT_TRUE(road->StartHide());
        const float hiddenAt = X(start);
        run.engine.Tick(), run.engine.Tick();
        EXPECT_FLOAT_EQ(X(start), hiddenAt);
        engine::Trace::ClearLines();
    }
}

// What was left on a stretch (a wreck under its surface) goes when the stretch is recycled, so the
// stretch comes round empty; its own scenery stays.
TEST_F(RoadMoveTest, ARecycledStretchArrivesEmptyWithItsSceneryKept) {
    Build({0, -10, -20}, -30);
    engine::Transform& surface = roots[0]->GetTransform().GetChild(0);
    engine::Ref<engine::GameObject> wreck(&run.engine.Scenes().ActiveScene().CreateGameObject("Wreck", &surface));
    engine::Ref<engine::GameObject> body(&run.engine.Scenes().ActiveScene().CreateGameObject("Body", &surface));
    while (Recycled().empty()) {
        EXPECT_NE(wreck.Get(), nullptr);
        run.engine.Tick();
    }
    run.engine.Tick();
    EXPECT_EQ(wreck.Get(), nullptr);
    EXPECT_EQ(body.Get(), nullptr);
    EXPECT_EQ(surface.ChildCount(), 0u);
    EXPECT_EQ(roots[0]->GetTransform().ChildCount(), 2u);  // its surface and its tree
}

// A wreck lying on the road rides with it: a loose body under the surface keeps its place on the
// stretch while the stretch slides on for seconds, neither left behind nor dragged ahead.
TEST_F(RoadMoveTest, ALooseBodyLeftOnTheSurfaceSlidesWithTheRoad) {
    Build({0, -10}, -20, 6.0f, 100.0f);
    engine::Transform& surface = roots[0]->GetTransform().GetChild(0);
    engine::GameObject& wreck = run.engine.Scenes().ActiveScene().CreateGameObject("Wreck", &surface);
    wreck.GetTransform().SetPosition(surface.Position() + glm::vec3(0, 0.6f, 0));
    wreck.AddComponent<engine::Rigidbody>();
    wreck.AddComponent<engine::BoxCollider>();
    for (int frame = 0; frame < 300; ++frame) {
        run.engine.Tick();
    }
    EXPECT_NEAR(surface.Position().x, 30.0f, 0.2f);
    EXPECT_NEAR(wreck.GetTransform().Position().x - surface.Position().x, 0.0f, 0.3f);
}

// A road of one stretch has no step from one stretch to the next: the load says so, naming the
// field, and the road stands instead of failing.
TEST_F(RoadMoveTest, OneStretchIsReportedAtLoadAndTheRoadStands) {
    Build({0}, -10);
    for (int frame = 0; frame < 10; ++frame) {
        run.engine.Tick();
    }
    EXPECT_FLOAT_EQ(X(roots[0]), 0.0f);
    bool reported = false;
    for (const auto& line : run.Lines("Log")) {
        const std::string text = line.value("text", "");
        reported = reported || (text.find("_renewableRoad") != std::string::npos && text.find("at least 2") != std::string::npos);
    }
    EXPECT_TRUE(reported);
}

}  // namespace
