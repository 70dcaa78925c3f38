/*
 * Checks that a screenshot write which fails returns false and fills the error text with the path
 * and the system's reason, and that the same pixels can be written to a usable path.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Screenshot.h"
#include "tests/engine/TempFolder.h"

namespace engine {
namespace {

TEST(Screenshot, AFailedWriteGivesThePathAndTheReason) {
    test::TempFolder folder;
    // Two by two pixels of four bytes each make the 16 bytes that the calls below describe.
    const std::vector<uint8_t> pixels(2 * 2 * 4, 200);
    struct Case {
        std::string path;
        std::string error;
    };
    std::vector<Case> cases = {
        {folder.Path().string(), folder.Path().string() + ": cannot write the screenshot: Is a directory"},
        {folder.File("missing/shot.png"), "missing/shot.png: cannot write the screenshot: No such file or directory"},
    };
    // The disk fills up only once the bytes are out of the stdio buffer.
    if (std::filesystem::exists("/dev/full")) {
        cases.push_back({"/dev/full", "/dev/full: cannot write the screenshot: No space left on device"});
    }
    for (const Case& test : cases) {
        std::string error;
        EXPECT_FALSE(Screenshot::WritePng(test.path, 2, 2, pixels, error)) << test.path;
        // A search, not a comparison: the second case leaves out the temporary folder in front of
        // its path.
        EXPECT_NE(error.find(test.error), std::string::npos) << error;
    }
    std::string error;
    EXPECT_TRUE(Screenshot::WritePng(folder.File("shot.png"), 2, 2, pixels, error)) << error;
}

}  // namespace
}  // namespace engine
