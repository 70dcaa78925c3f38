#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/FrameProfiler.h"

namespace engine {
namespace {

// A system that counts its frames and joins the engine it is made with, as the engine's own do.
template <int N>
class Counting : public EngineSystem {
public:
    explicit Counting(Engine& engine) : _engine(engine) { _engine.AddSystem(*this); }
    ~Counting() override { _engine.RemoveSystem(*this); }
    void BeginFrame() override { ++frames; }
    int frames = 0;

private:
    Engine& _engine;
};
using First = Counting<1>;
using Second = Counting<2>;

TEST(EngineSystem, EachTypeIsFoundOnTheEngineItJoinedUntilRemoved) {
    Engine engine;
    EXPECT_EQ(engine.System<First>(), nullptr) << "before any system is added";
    auto first = std::make_unique<First>(engine);
    Second second(engine);
    EXPECT_EQ(engine.System<First>(), first.get());
    EXPECT_EQ(engine.System<Second>(), &second);
    EXPECT_EQ(Engine::CurrentSystem<First>(), first.get());

    first.reset();
    EXPECT_EQ(engine.System<First>(), nullptr);
    EXPECT_EQ(Engine::CurrentSystem<First>(), nullptr);
    EXPECT_EQ(engine.System<Second>(), &second) << "removing one type leaves the others";
    engine.Tick();
    EXPECT_EQ(second.frames, 1);

    First again(engine);
    EXPECT_EQ(engine.System<First>(), &again);
    engine.Tick();
    EXPECT_EQ(again.frames, 1);
    EXPECT_EQ(second.frames, 2);
}

TEST(EngineSystem, EnginesOneAfterTheOtherKeepTheirOwnSystems) {
    {
        Engine engine;
        First first(engine);
        Second second(engine);
        engine.Tick();
    }
    EXPECT_EQ(Engine::CurrentSystem<First>(), nullptr) << "no engine runs";

    Engine next;
    EXPECT_EQ(next.System<First>(), nullptr);
    EXPECT_EQ(Engine::CurrentSystem<Second>(), nullptr);
    Second second(next);
    EXPECT_EQ(Engine::CurrentSystem<Second>(), &second);
    EXPECT_EQ(next.System<First>(), nullptr) << "a type the new engine was never given";
    next.Tick();
    EXPECT_EQ(second.frames, 1);
}

#ifndef NDEBUG
TEST(EngineSystemDeathTest, SecondSystemOfOneTypeIsRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Engine engine;
            First first(engine);
            First other(engine);
        },
        "Only one system of each type");
}
#endif

// A system's fixed step that hands the game its hooks, as the physics step hands over contacts.
class HandingOff : public EngineSystem {
public:
    explicit HandingOff(Engine& engine) : _engine(engine) { _engine.AddSystem(*this); }
    ~HandingOff() override { _engine.RemoveSystem(*this); }
    void FixedStep(float) override {
        _engine.HandOffTurn(FramePhase::ContactHooks, [this] { ++handedOff; });
    }
    int handedOff = 0;

private:
    Engine& _engine;
};

// Writes down the turns of the fixed step and what comes with them.
class TurnLog final : public FrameProfiler {
public:
    explicit TurnLog(const EngineSystem& watched) : _watched(watched) {}
    void Enter(FramePhase phase, const EngineSystem* system) override {
        if (phase == FramePhase::SystemFixedStep && system == &_watched) {
            turns += "step(";
        } else if (phase == FramePhase::ContactHooks) {
            turns += system == nullptr ? "hooks(" : "hooks of a system(";
        } else {
            turns += "-(";
        }
    }
    void Leave() override { turns += ")"; }
    std::string turns;

private:
    const EngineSystem& _watched;
};

// The hooks a system hands over are a turn of their own between two parts of the system's turn,
// and run as they would without a profiler, or when asked outside a system's turn.
TEST(EngineSystem, HandedOffHooksAreATurnOfTheirOwnInsideTheSystemsTurn) {
    Engine engine;
    HandingOff system(engine);
    engine.Tick();
    EXPECT_EQ(system.handedOff, 1) << "without a profiler";

    TurnLog log(system);
    engine.SetProfiler(&log);
    engine.Tick();
    engine.SetProfiler(nullptr);
    EXPECT_EQ(system.handedOff, 2);
    EXPECT_NE(log.turns.find("step()hooks()step()"), std::string::npos) << log.turns;
    EXPECT_EQ(log.turns.find("step(step("), std::string::npos) << "turns never nest: " << log.turns;

    engine.SetProfiler(&log);
    log.turns.clear();
    engine.HandOffTurn(FramePhase::ContactHooks, [&system] { ++system.handedOff; });
    engine.SetProfiler(nullptr);
    EXPECT_EQ(system.handedOff, 3);
    EXPECT_EQ(log.turns, "") << "outside a system's turn there is no turn to interrupt";
}

}  // namespace
}  // namespace engine
