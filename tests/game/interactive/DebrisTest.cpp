/*
 * Checks two effects of broken scenery on a live physics world: a falling heavy part hurts what it
 * lands on, and the pieces of a broken model are thrown outwards once it is activated. The fixture
 * loads an empty level, and the tests add boxed pieces to it and step frames so that physics can
 * act. Harm is read from a component that writes its calls down as text, the push from the bodies'
 * velocities.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/interactive/Destruction.h"
#include "game/interactive/HeavyPart.h"
#include "game/projectiles/DamageContracts.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

// Something that notes how it was hurt.
class Victim : public engine::Component, public IDamagable {
    QUIVER_COMPONENT(Victim)

public:
    // GetDamage(5, false) is noted as "damage 5" and GetDamage(1, true) as "damage 1 arrow", so
    // amount and source can both be matched.
    void GetDamage(int damage, bool byArrow) override { log.push_back("damage " + std::to_string(damage) + (byArrow ? " arrow" : "")); }
    void GetCriticalDamage(bool byArrow) override { log.push_back(std::string("critical") + (byArrow ? " arrow" : "")); }
    std::vector<std::string> log;
};

class DebrisTest : public ::testing::Test {
protected:
    DebrisTest() {
        // The level starts empty; it has to be loaded before Piece can add to the active scene.
        run.engine.Scenes().RegisterScene("level", [](engine::Scene&, std::string&) { return true; });
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
    }
    // The position is set in world space after parenting. Callers add a Rigidbody themselves when
    // the piece should move.
    engine::GameObject& Piece(const char* name, const glm::vec3& position, engine::Transform* parent = nullptr) {
        engine::GameObject& object = run.engine.Scenes().ActiveScene().CreateGameObject(name, parent);
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        return object;
    }
    void Frames(int frames) {
        for (; frames > 0; --frames) {
            run.engine.Tick();
        }
    }

    game::test::TracedEngine run;
    // Built from run.engine, so it must stay declared after run: it is then constructed later and
    // destroyed earlier.
    engine::PhysicsWorld physics{run.engine};
};

// A heavy part that falls on something damageable destroys it outright, as no arrow could.
TEST_F(DebrisTest, AHeavyPartDealsCriticalDamageToWhatItFallsOn) {
    Victim& victim = Piece("Guard", {0, 0, 0}).AddComponent<Victim>();
    // Both boxes are 0.5 high and their centres 2 apart, which leaves a drop of 1.5 before they
    // touch.
    engine::GameObject& beam = Piece("Beam", {0, 2, 0});
    beam.AddComponent<engine::Rigidbody>();
    beam.AddComponent<HeavyPart>();
    Frames(60);
    // Exactly one entry is allowed, so a second hit or an " arrow" suffix would fail the test.
    EXPECT_THAT(victim.log, ::testing::ElementsAre("critical"));
}

// The broken model's pieces fly apart from its centre when it first appears.
TEST_F(DebrisTest, DebrisIsPushedAwayFromTheCentreWhenItAppears) {
    engine::GameObject& broken = run.engine.Scenes().ActiveScene().CreateGameObject("Broken");
    // Switched off before the pieces and the component are added, so that activation below is the
    // moment the model appears.
    broken.SetActive(false);
    // The boxes reach from -0.75 to -0.25 and from 0.25 to 0.75. They don't overlap, so contact
    // between them can't explain their parting.
    engine::Rigidbody& left = Piece("Left", {-0.5f, 0, 0}, &broken.GetTransform()).AddComponent<engine::Rigidbody>();
    engine::Rigidbody& right = Piece("Right", {0.5f, 0, 0}, &broken.GetTransform()).AddComponent<engine::Rigidbody>();
    left.SetUseGravity(false);
    right.SetUseGravity(false);
    Destruction& destruction = broken.AddComponent<Destruction>();
    Set(destruction, "_objectParts", std::vector<engine::Ref<engine::Rigidbody>>{&left, &right});
    // Each piece is 0.5 from the centre, well inside this radius.
    Set(destruction, "_radius", 3.0f);
    broken.SetActive(true);
    Frames(2);
    EXPECT_LT(left.Velocity().x, -0.5f);
    EXPECT_GT(right.Velocity().x, 0.5f);
}

}  // namespace
