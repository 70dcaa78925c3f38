/*
 * Gives navigation tests an engine, a navigation system and helpers that build a scene from code.
 * A test usually adds a surface, then floors, links or agents, and runs frames with Step or
 * StepUntil before or between its checks. Trace lines are kept in memory for the life of the
 * fixture, and TraceEvents turns them into JSON for tests that check what the engine reported.
 */
#pragma once

#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/navigation/RegisterNavigationComponents.h"

namespace engine::test {

// An engine with a navigation system and helpers that lay out floors, walls, links and agents in
// the active scene. Floors are boxes 0.2 m thick whose top is at y = 0.
class NavigationFixture : public ::testing::Test {
protected:
    // Runs after engine and navigation are constructed but before the members of a derived
    // fixture, so those can count on the components being registered.
    NavigationFixture() {
        RegisterNavigationComponents();
        Log::SetQuiet(true);
        Trace::ClearLines();
        Trace::KeepInMemory(true);
    }
    // Trace is static, so lines kept here would otherwise reach the next test. Keeping is switched
    // off before the clear, so nothing is kept afterwards.
    ~NavigationFixture() override {
        Trace::KeepInMemory(false);
        Trace::ClearLines();
    }

    Scene& ActiveScene() { return engine.Scenes().ActiveScene(); }

    NavMeshSurface& AddSurface(Scene& scene) {
        GameObject& object = scene.CreateGameObject("Surface");
        NavMeshSurface& surface = object.AddComponent<NavMeshSurface>();
        // The radius and tile size are set outright because distances expected in the tests depend
        // on them, above all on the 0.4 m margin along edges.
        NavMeshSettings settings;
        settings.agentRadius = 0.4f;
        settings.tileSize = 48;
        surface.SetSettings(settings);
        return surface;
    }
    NavMeshSurface& AddSurface() { return AddSurface(ActiveScene()); }

    // A box whose top face is at `top`, spanning `size` in x and z.
    static GameObject& AddBlock(Scene& scene, const std::string& name, const glm::vec3& center, const glm::vec3& size) {
        GameObject& object = scene.CreateGameObject(name);
        object.GetTransform().SetPosition(center);
        // The box is centred on the object, so `center` is the middle of the block: a wall 2 high
        // at y = 1 stands from 0 to 2.
        object.AddComponent<NavMeshSource>().SetBox(glm::vec3(0.0f), size);
        return object;
    }
    GameObject& AddFloor(const std::string& name, const glm::vec3& center, float sizeX, float sizeZ) {
        // Lowered by half the thickness, so that the y of `center` is the height of the surface
        // walked on.
        return AddBlock(ActiveScene(), name, center - glm::vec3(0, 0.1f, 0), {sizeX, 0.2f, sizeZ});
    }

    // The two ends are children of the link's object, which stays at the origin, so their
    // positions are the same in local and world space. Deactivating that object switches off the
    // link and both ends together.
    OffMeshLink& AddLink(const std::string& name, const glm::vec3& start, const glm::vec3& end, int area) {
        GameObject& object = ActiveScene().CreateGameObject(name);
        GameObject& from = ActiveScene().CreateGameObject(name + " Start", &object.GetTransform());
        GameObject& to = ActiveScene().CreateGameObject(name + " End", &object.GetTransform());
        from.GetTransform().SetPosition(start);
        to.GetTransform().SetPosition(end);
        OffMeshLink& link = object.AddComponent<OffMeshLink>();
        link.SetStartTransform(&from.GetTransform());
        link.SetEndTransform(&to.GetTransform());
        link.SetArea(area);
        return link;
    }

    NavMeshAgent& AddAgent(const std::string& name, const glm::vec3& position) {
        GameObject& object = ActiveScene().CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
        // Matches the agent radius of AddSurface, so the agent fits wherever the mesh lets it go.
        agent.SetRadius(0.4f);
        return agent;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Tick();
        }
    }

    // Steps until `done` holds or `maxFrames` have run; the frames it took, or -1.
    template <typename Done>
    int StepUntil(Done done, int maxFrames) {
        // The frame runs before `done` is asked, so the smallest result is 1 even if the condition
        // held from the start. With `maxFrames` at 0 nothing runs and the result is -1.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            engine.Tick();
            if (done()) {
                return frame;
            }
        }
        return -1;
    }

    static float CornerSum(const engine::PoolVector<glm::vec3>& corners) {
        float sum = 0.0f;
        // Starts at the second corner and adds the distance back to the one before, so no corners
        // or a single one give 0.
        for (size_t i = 1; i < corners.size(); ++i) {
            sum += glm::distance(corners[i - 1], corners[i]);
        }
        return sum;
    }

    // Trace lines of one event, parsed.
    static std::vector<nlohmann::json> TraceEvents(std::string_view source, std::string_view event) {
        std::vector<nlohmann::json> found;
        for (const std::string& line : Trace::Lines()) {
            nlohmann::json parsed = Trace::Parse(line);
            // Lines that fail to parse are dropped before their keys are looked up. A line without
            // one of the keys has null there, which matches no name.
            if (!parsed.is_discarded() && parsed["source"] == source && parsed["event"] == event) {
                found.push_back(std::move(parsed));
            }
        }
        return found;
    }

    Engine engine;
    // Holds a reference to engine, so it must be declared after it; it is then also destroyed
    // first.
    NavigationSystem navigation{engine};
};

}  // namespace engine::test
