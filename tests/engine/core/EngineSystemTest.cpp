#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"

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

}  // namespace
}  // namespace engine
