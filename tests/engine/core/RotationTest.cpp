/*
 * Checks quaternion helpers by rotating the basis vectors and comparing the results, so a wrong
 * axis or turn direction shows up as a wrong vector. The interpolation test builds its inputs with
 * LookRotation, so it depends on the first test holding.
 */
#include "engine/core/Rotation.h"

#include <gtest/gtest.h>

namespace {

using engine::rotation::Angle;
using engine::rotation::Lerp;
using engine::rotation::LookRotation;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(RotationTest, LookRotationFacesTheDirectionWithUpKeptUp) {
    for (const glm::vec3& direction : {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 0, -3), glm::vec3(1, 1, 0),
                                       glm::vec3(0, -1, 0), glm::vec3(0, 1, 0)}) {
        const glm::quat rotation = LookRotation(direction);
        // Directions such as (0, 0, -3) and (1, 1, 0) are not unit length, so the expected vector
        // is normalized.
        ExpectNear(rotation * glm::vec3(0, 0, 1), glm::normalize(direction));
        EXPECT_NEAR(glm::length(rotation), 1.0f, 1e-5f);
    }
    // Facing +X turns right (+90° about Y) and leaves up alone.
    ExpectNear(LookRotation({1, 0, 0}) * glm::vec3(0, 1, 0), {0, 1, 0});
    ExpectNear(LookRotation({1, 0, 0}) * glm::vec3(1, 0, 0), {0, 0, -1});
    // A zero direction has no heading and must give exactly the identity; glm's constructor takes
    // w first.
    EXPECT_EQ(LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
}

TEST(RotationTest, AngleAndLerpTakeTheShortWay) {
    const glm::quat a = LookRotation({0, 0, 1});
    const glm::quat b = LookRotation({1, 0, 0});
    EXPECT_NEAR(Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Angle(a, -a), 0.0f, 1e-3f);  // the same rotation
    EXPECT_NEAR(Angle(a, Lerp(a, b, 0.5f)), 45.0f, 1e-2f);
    // -b is the same rotation as b with the opposite sign, so the end point is judged by angle,
    // not by components.
    EXPECT_NEAR(Angle(Lerp(a, -b, 1.0f), b), 0.0f, 1e-3f);
    EXPECT_NEAR(Angle(Lerp(a, b, 7.0f), b), 0.0f, 1e-3f);  // t is clamped
}

}  // namespace
