/*
 * Checks that one hit on a stick of dynamite also sets off its neighbour, without a tick in
 * between and without either going off twice.
 */
#include <gtest/gtest.h>

#include "game/interactive/Dynamite.h"
#include "tests/game/interactive/InteractiveLevelFixture.h"

namespace {

using DynamiteTest = game::test::InteractiveLevelFixture;

TEST_F(DynamiteTest, DynamiteSetsOffDynamiteInTheSameFrameEachOnce) {
    Find("Dynamite0")->GetComponent<Dynamite>()->GetDamage(1, true);
    EXPECT_EQ(run.Lines("Dynamite").size(), 2u);  // the second went off within the first's blast
    EXPECT_EQ(run.Lines("Explose").size(), 2u);
    // The sticks are looked up as gone after a frame has passed, not straight after the blast.
    run.engine.Tick();
    EXPECT_EQ(Find("Dynamite0"), nullptr);
    EXPECT_EQ(Find("Dynamite3"), nullptr);
}

}  // namespace
