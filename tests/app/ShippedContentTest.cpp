#include <gtest/gtest.h>

#include "app/ValidateCommand.h"

namespace {

// The content the game ships passes every rule, the loader's and the game's.
TEST(ShippedContentTest, IsValid) {
    const engine::ContentErrors errors = quiver::ValidateContent(QUIVER_SOURCE_DIR "/content");
    EXPECT_TRUE(errors.Empty()) << errors.Format();
}

}  // namespace
