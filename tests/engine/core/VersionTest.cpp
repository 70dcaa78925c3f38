/*
 * Checks that the engine reports a version string that is not empty.
 */
#include <gtest/gtest.h>
#include <string>

namespace engine { const char* Version(); }

TEST(Version, IsSet) {
    EXPECT_FALSE(std::string(engine::Version()).empty());
}
