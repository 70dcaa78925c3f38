/*
 * Feeds literal argument lists to ParseCommandLine and checks either the options it returns or the
 * text of its error. The tests go through Parse, which supplies the program name, so a case lists
 * just what a user would type after it. Two of the tests loop over a table of command lines, where
 * a new case is a new row.
 */
#include "app/CommandLine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using quiver::CommandLine;
using quiver::CommandLineResult;
using quiver::ParseCommandLine;

// Takes the vector by value, so putting the program name in front leaves the caller's table row
// unchanged. The count includes that name: {"--frames", "0"} arrives as 3 arguments and an empty
// list as 1. No null pointer follows the last argument, as it would in main's argv, so the parser
// has to go by the count.
CommandLineResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "quiver");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, ReadsEveryOption) {
    const CommandLineResult result =
        Parse({"--headless", "--frames", "120", "--input", "touches.json", "--store", "progress.db", "--trace",
               "run.jsonl", "--screenshot", "shot.png", "--screenshot-frame", "60", "--seed", "18446744073709551615",
               "--content", "content", "--scene", "levels/Level1.json"});
    ASSERT_TRUE(result.Ok()) << result.error;
    const CommandLine& options = result.options;
    EXPECT_EQ(options.action, CommandLine::Action::Play);
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 120);
    EXPECT_EQ(options.inputFile, "touches.json");
    EXPECT_EQ(options.storeFile, "progress.db");
    EXPECT_EQ(options.traceFile, "run.jsonl");
    EXPECT_EQ(options.screenshotFile, "shot.png");
    // Frame 60 lies within the 120 frames of the run; a screenshot frame past the last one is
    // refused.
    EXPECT_EQ(options.screenshotFrame, 60);
    // This is 2^64 - 1, the largest unsigned 64-bit value, which a seed read through a signed type
    // could not hold.
    EXPECT_EQ(options.seed, 18446744073709551615ull);
    EXPECT_EQ(options.contentDir, "content");
    EXPECT_EQ(options.startScene, "levels/Level1.json");
}

TEST(CommandLineTest, UntilEndIsEnoughToStopAHeadlessRun) {
    const CommandLineResult result = Parse({"--headless", "--until-end"});
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_TRUE(result.options.untilEnd);
    // 0 means that no frame limit was given. A typed 0 is refused, so the two cannot be confused.
    EXPECT_EQ(result.options.frames, 0);
}

TEST(CommandLineTest, AutoplayTakesAnOptionalMode) {
    struct Case {
        std::vector<const char*> args;
        CommandLine::Autoplay mode;
        std::string nextScene;  // what follows is not taken as the mode
    };
    // The mode may be missing at the end of the line or in front of another option. In the last
    // row "--scene" must not be taken as the mode: autoplay falls back to Play and the scene is
    // still read.
    const Case cases[] = {
        {{"--headless", "--autoplay"}, CommandLine::Autoplay::Play, ""},
        {{"--autoplay", "idle"}, CommandLine::Autoplay::Idle, ""},
        {{"--autoplay", "play", "--level", "2"}, CommandLine::Autoplay::Play, ""},
        {{"--autoplay", "--scene", "levels/Range.json"}, CommandLine::Autoplay::Play, "levels/Range.json"},
    };
    for (const Case& testCase : cases) {
        const CommandLineResult result = Parse(testCase.args);
        ASSERT_TRUE(result.Ok()) << result.error;
        EXPECT_EQ(result.options.autoplay, testCase.mode) << testCase.args.back();
        EXPECT_EQ(result.options.startScene, testCase.nextScene);
    }
    // The table has no column for the level, so this checks apart that the option after an
    // explicit mode is still read.
    EXPECT_EQ(Parse({"--autoplay", "play", "--level", "2"}).options.startLevel, 2);
    EXPECT_EQ(Parse({}).options.autoplay, CommandLine::Autoplay::Off);
    // Level 0 can be asked for, so "no level chosen" needs a value below it.
    EXPECT_EQ(Parse({}).options.startLevel, -1);
}

TEST(CommandLineTest, ActionsAndDefaults) {
    EXPECT_EQ(Parse({}).options.action, CommandLine::Action::Play);
    EXPECT_FALSE(Parse({}).options.storeFile.has_value());
    // An empty optional keeps a seed that was not given distinct from every number that could be.
    EXPECT_FALSE(Parse({}).options.seed.has_value());
    EXPECT_EQ(Parse({"--help"}).options.action, CommandLine::Action::Help);
    // Help wins over whatever follows, even a bad option.
    EXPECT_EQ(Parse({"--version", "--frames", "x"}).options.action, CommandLine::Action::Version);

    // Words after "validate" are handed on unparsed: "--frames" without a value is an error in a
    // played run, but here it is just the second argument.
    const CommandLineResult validate = Parse({"validate", "some/dir", "--frames"});
    ASSERT_TRUE(validate.Ok());
    EXPECT_EQ(validate.options.action, CommandLine::Action::Validate);
    EXPECT_EQ(validate.options.validateArgs, (std::vector<std::string>{"some/dir", "--frames"}));
}

TEST(CommandLineTest, RefusesBadArgumentsNamingTheOption) {
    struct Case {
        std::vector<const char*> args;
        // Matched as a substring, so a row can pin the full wording or, as for the overflowing
        // frame count, just the option's name.
        std::string expectedInError;
    };
    // "12abc" begins with a valid number, so refusing it takes a check that the whole text was
    // used. Twenty nines exceed even 64 bits and must be refused, not wrapped or clamped. The last
    // row asks for a picture at frame 11 of a 10-frame run.
    const Case cases[] = {
        {{"--no-such-flag"}, "unknown option '--no-such-flag'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames: expected a whole number of at least 1, got '0'"},
        {{"--frames", "-3"}, "got '-3'"},
        {{"--frames", "12abc"}, "got '12abc'"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--seed", "-1"}, "--seed: expected a whole number"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--store", ""}, "--store needs a value"},
        {{"--trace"}, "--trace needs a value"},
        {{"--headless"}, "--headless needs --frames N, --until-end, --autoplay or --input FILE"},
        {{"--level", "-1"}, "--level: expected a whole number of at least 0"},
        {{"--autoplay", "--input", "a.json"}, "--autoplay and --input both play the finger"},
        {{"--record", "r.json", "--input", "a.json"}, "--record keeps the input of a played run"},
        {{"--level", "1", "--scene", "levels/Range.json"}, "--level and --scene both choose"},
        {{"--record"}, "--record needs a value"},
        {{"--screenshot-frame", "5"}, "--screenshot-frame needs --screenshot FILE"},
        {{"--frames", "10", "--screenshot", "a.png", "--screenshot-frame", "11"}, "comes after the last frame"},
    };
    for (const Case& testCase : cases) {
        const CommandLineResult result = Parse(testCase.args);
        EXPECT_FALSE(result.Ok()) << testCase.args.front();
        EXPECT_NE(result.error.find(testCase.expectedInError), std::string::npos)
            << "error was: " << result.error << "; expected it to contain: " << testCase.expectedInError;
    }
}

}  // namespace
