/*
 * Checks which addresses Links hands to the installed opener and which it refuses with an error. A
 * recording opener stands in for the platform's launcher, so the test sees what would have been
 * launched.
 */
#include "engine/platform/Links.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Accepts whatever it is given, so a refusal in the test can only come from Links.
class RecordingOpener final : public Links::Opener {
public:
    bool Open(const std::string& url, std::string&) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// Content names the addresses, so only plain web addresses may reach the platform's launcher.
TEST(LinksTest, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://quiver-game.example/privacy", true},
        {"http://quiver-game.example/terms?lang=en", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--option", false},
        {"", false},
        {"/usr/bin/xterm", false},
    };
    RecordingOpener opener;
    Links::SetOpener(&opener);
    for (const Case& testCase : cases) {
        std::string error;
        EXPECT_EQ(Links::Open(testCase.url, error), testCase.openable) << testCase.url;
        // The error text is filled exactly when opening fails.
        EXPECT_EQ(error.empty(), testCase.openable) << testCase.url;
    }
    // The opener is a local object, so it is uninstalled before it goes out of scope.
    Links::SetOpener(nullptr);
    // Refused addresses must not reach the opener even once.
    EXPECT_EQ(opener.opened,
              (std::vector<std::string>{"https://quiver-game.example/privacy", "http://quiver-game.example/terms?lang=en"}));
    std::string error;
    EXPECT_FALSE(Links::Open("https://quiver-game.example/privacy", error));  // no browser installed
}

}  // namespace
}  // namespace engine::test
