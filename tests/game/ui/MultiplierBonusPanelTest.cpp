#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/ui/MultiplierBonusPanel.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

MultipierBonusData Zone(float multiplier, float from, float to) {
    MultipierBonusData zone;
    zone.multiplyScoreValue = multiplier;
    zone.minMaxOffset = {from, to};
    return zone;
}

// A bar from -300 to 300 swept at 600 units a second: x2 on the outer thirds, x5 in the middle.
class MultiplierBonusPanelTest : public ::testing::Test {
protected:
    MultiplierBonusPanelTest() {
        run.engine.Scenes().RegisterScene("panel", [](engine::Scene& scene, std::string&) {
            MultiplierBonusPanel& panel = scene.CreateGameObject("Bar").AddComponent<MultiplierBonusPanel>();
            Set(panel, "_pointerRange", glm::vec2(-300.0f, 300.0f));
            Set(panel, "_speed", 600.0f);
            Set(panel, "_bonusData", std::vector<MultipierBonusData>{Zone(2, -300, -100), Zone(5, -100, 100), Zone(2, 100, 300)});
            return true;
        });
        run.engine.Scenes().LoadScene("panel");
        run.engine.Tick();
        panel = run.engine.Scenes().FindGameObject("Bar")->GetComponent<MultiplierBonusPanel>();
        panel->OnChangeMultiplyValue.Subscribe(nullptr, [this](float value) { changes.push_back(value); });
        panel->OnGetFinalMultiplyValue.Subscribe(nullptr, [this](float value) { finals.push_back(value); });
    }

    game::test::TracedEngine run;
    MultiplierBonusPanel* panel = nullptr;
    std::vector<float> changes;
    std::vector<float> finals;
};

// Zones know the bar's range; a point belongs to the first zone that holds it, outside all of
// them the multiplier is 1.
TEST_F(MultiplierBonusPanelTest, ZonesGiveTheirMultipliers) {
    EXPECT_EQ(panel->BonusData()[1].GlobalRange(), glm::vec2(-300.0f, 300.0f));
    EXPECT_FLOAT_EQ(panel->MultiplierAt(-250.0f), 2.0f);
    EXPECT_FLOAT_EQ(panel->MultiplierAt(0.0f), 5.0f);
    EXPECT_FLOAT_EQ(panel->MultiplierAt(-100.0f), 2.0f);  // the shared edge goes to the first zone
    EXPECT_FLOAT_EQ(panel->MultiplierAt(299.0f), 2.0f);
    EXPECT_FLOAT_EQ(panel->MultiplierAt(400.0f), 1.0f);
}

// The pointer sweeps out and back, telling each change of zone, and stopping reports the
// multiplier under it once.
TEST_F(MultiplierBonusPanelTest, TheSweepReportsChangesAndTheFinalValue) {
    panel->StartMove();
    for (int frame = 0; frame < 60; ++frame) {  // one second: across the bar to its far end
        run.engine.Tick();
    }
    EXPECT_NEAR(panel->PointerPosition(), 300.0f, 11.0f);  // within a frame's step
    EXPECT_EQ(changes, (std::vector<float>{5.0f, 2.0f}));
    for (int frame = 0; frame < 30; ++frame) {  // half a second back: from 300 to 0
        run.engine.Tick();
    }
    EXPECT_NEAR(panel->PointerPosition(), 0.0f, 11.0f);
    panel->StopMove();
    panel->StopMove();
    EXPECT_EQ(finals, std::vector<float>{5.0f});
    const float stoppedAt = panel->PointerPosition();
    run.engine.Tick();
    EXPECT_FLOAT_EQ(panel->PointerPosition(), stoppedAt);
}

// Widening the middle zone trims its neighbours back to its edges; a zone pulled past the bar is
// put back inside it.
TEST_F(MultiplierBonusPanelTest, RecalculatingAZoneFitsTheOthersAroundIt) {
    MultipierBonusData& middle = panel->BonusData()[1];
    middle.ChangeOffset({-150.0f, 150.0f});
    middle.Recalculate();
    EXPECT_EQ(panel->BonusData()[0].MinMaxOffset(), glm::vec2(-300.0f, -150.0f));
    EXPECT_EQ(panel->BonusData()[2].MinMaxOffset(), glm::vec2(150.0f, 300.0f));
    EXPECT_FLOAT_EQ(panel->MultiplierAt(-120.0f), 5.0f);

    MultipierBonusData& last = panel->BonusData()[2];
    last.ChangeMaxOffsetValue(500.0f);
    last.Recalculate();
    EXPECT_EQ(last.MinMaxOffset(), glm::vec2(150.0f, 300.0f));
}

}  // namespace
