#include <gtest/gtest.h>

#include "engine/input/PressRouter.h"

namespace engine {
namespace {

using Receiver = PressRouter::Receiver;

// A press on the overlay that closes (or stops covering the pointer) before the release: the
// release and the moves between still belong to the overlay, so the game never sees half a tap.
TEST(PressRouter, APressOnTheLayerKeepsItsReleaseAndMovesThere) {
    PressRouter router;
    EXPECT_EQ(router.Press(1, true), Receiver::Layer);
    EXPECT_EQ(router.Move(false), Receiver::Layer);
    EXPECT_EQ(router.Release(1), Receiver::Layer);
    EXPECT_EQ(router.Move(false), Receiver::Game);  // nothing held any more
}

// A drag of the game that passes over the overlay, and ends there, stays the game's: its finger
// is lifted.
TEST(PressRouter, APressOnTheGameKeepsItsReleaseAndMovesThere) {
    PressRouter router;
    EXPECT_EQ(router.Press(1, false), Receiver::Game);
    EXPECT_EQ(router.Move(true), Receiver::Game);
    EXPECT_EQ(router.Release(1), Receiver::Game);
    EXPECT_EQ(router.Move(true), Receiver::Layer);
}

TEST(PressRouter, ButtonsAreRoutedEachByItsOwnPress) {
    PressRouter router;
    router.Press(1, false);
    router.Press(3, true);
    EXPECT_EQ(router.Move(true), Receiver::Game);  // the game's drag goes on
    EXPECT_EQ(router.Release(3), Receiver::Layer);
    EXPECT_EQ(router.Release(1), Receiver::Game);
    // A release whose press was never seen is the game's; so is a button out of range, both ways.
    EXPECT_EQ(router.Release(2), Receiver::Game);
    EXPECT_EQ(router.Press(99, true), Receiver::Game);
    EXPECT_EQ(router.Release(99), Receiver::Game);
}

}  // namespace
}  // namespace engine
