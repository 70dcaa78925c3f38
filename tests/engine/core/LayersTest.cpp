/*
 * Checks the names, masks and collision matrix of Layers, whose state is static and is therefore
 * reset after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"

namespace engine {
namespace {

class LayersTest : public ::testing::Test {
protected:
    void TearDown() override { Layers::Reset(); }
};

TEST_F(LayersTest, NamesAndMasks) {
    EXPECT_EQ(Layers::NameOf(0), "Default");
    EXPECT_EQ(Layers::IndexOf("UI"), 5);
    EXPECT_EQ(Layers::IndexOf("Enemy"), std::nullopt);
    EXPECT_EQ(Layers::IndexOf(""), std::nullopt);  // unnamed layers are not all called ""
    Layers::SetName(9, "Enemy");
    LayerMask mask;
    EXPECT_TRUE(Layers::MaskOf({"Enemy", "Default"}, mask));
    // Layer 9 adds 512 and layer 0 adds 1, so the mask is 513.
    EXPECT_EQ(mask.bits, (1u << 9) | 1u);
    EXPECT_FALSE(Layers::MaskOf({"Nowhere"}, mask));
    EXPECT_EQ(Layers::NameOf(32), "");
}

TEST_F(LayersTest, CollisionMatrixIsSymmetric) {
    EXPECT_TRUE(Layers::Collide(3, 7));
    Layers::SetCollide(3, 7, false);
    // Set as (3, 7) and read as (7, 3), so one call must change both directions.
    EXPECT_FALSE(Layers::Collide(7, 3));
    EXPECT_FALSE(Layers::CollisionMask(3).Contains(7));
    EXPECT_TRUE(Layers::CollisionMask(3).Contains(3));
    EXPECT_FALSE(Layers::Collide(-1, 3));
}

}  // namespace
}  // namespace engine
