/*
 * Checks two stages of reading JSON: turning text into a document, and turning one JSON value into
 * a number of limited range. JsonFile::Parse gets literal strings, so the line and column in its
 * messages can be counted by hand, and it adds its complaints to a ContentErrors list. ToWhole and
 * ToFloat report through a bool and an error string instead, and their input comes straight from
 * nlohmann's parser, which keeps these checks apart from Parse. Most cases sit in tables that one
 * loop walks.
 */
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/JsonFile.h"
#include "tests/engine/content/ContentFixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Every key written twice in one object is reported where it is written, with the path of the
// object; the same key in different objects is fine, and the file is still read.
TEST(JsonFile, DuplicateKeysAreReportedWithTheirPlace) {
    ContentErrors errors;
    const std::optional<nlohmann::json> document = JsonFile::Parse("Scene.json", R"({
    // Comments are allowed.
    "objects": [
        {"name": "A", "position": [0, 0, 0]},
        {"name": "B", "fields": {"speed": 1, "a\"b": 2, "speed": 3, "a\"b": 4}, "name": "C"}
    ],
    "objects": []
})", errors);
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ((*document)["objects"].size(), 0u) << "the last one still wins";
    EXPECT_THAT(Lines(errors),
                ElementsAre("Scene.json: -: objects[1].fields.speed: line 5, column 57: duplicate key \"speed\" "
                            "(the last one would win)",
                            "Scene.json: -: objects[1].fields.a\"b: line 5, column 69: duplicate key \"a\"b\" "
                            "(the last one would win)",
                            "Scene.json: -: objects[1].name: line 5, column 81: duplicate key \"name\" "
                            "(the last one would win)",
                            "Scene.json: -: objects: line 7, column 5: duplicate key \"objects\" "
                            "(the last one would win)"));
}

TEST(JsonFile, UnreadableTextIsReportedWithLineAndColumn) {
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"{\"a\": [1,\n  1e400]}", "line 2, column 7: the number 1e400 is too large"},
        {"{\"a\": -1e999}", "line 1, column 12: the number -1e999 is too large"},
        {std::string("\x89PNG\r\n\x1a\n\0\0", 10), "line 3, column 1: not a text file (a zero byte)"},
        {"{\"a\": 1,\n}", "line 2, column 1: syntax error"},
        {"", "line 1, column 1: syntax error while parsing value - unexpected end of input"},
        {std::string(JsonFile::MAX_FILE_BYTES + 1, ' '), "larger than the 16 MB a content file may hold"},
    };
    for (const Case& test : cases) {
        ContentErrors errors;
        EXPECT_FALSE(JsonFile::Parse("Bad.json", test.text, errors).has_value());
        // Stops the test unless there is exactly one error, since the lines below index errors[0].
        ASSERT_EQ(errors.Count(), 1u) << test.message;
        EXPECT_THAT(errors[0].message, ::testing::StartsWith(test.message));
        EXPECT_EQ(errors[0].file, "Bad.json");
    }
}

// Numbers are checked against the range of what they become before they are converted.
TEST(JsonFile, NumbersAreRangeCheckedBeforeConversion) {
    constexpr int64_t INT_LOW = std::numeric_limits<int32_t>::min();
    constexpr int64_t INT_HIGH = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* text;
        int64_t low;
        int64_t high;
        int64_t whole;       // When `error` is empty.
        const char* error;
    };
    // 2^63 has its own case because INT64_MAX rounds up to that same value as a double, so a plain
    // floating-point comparison would let it through. 18446744073709551615 is 2^64 - 1, which a
    // cast to int64_t would turn into -1. A point or exponent is fine as long as the value is
    // whole, as in 7.0 and -2e3.
    const Case wholes[] = {
        {"7", INT_LOW, INT_HIGH, 7, ""},
        {"7.0", INT_LOW, INT_HIGH, 7, ""},
        {"-2e3", INT_LOW, INT_HIGH, -2000, ""},
        {"18446744073709551615", 0, INT64_MAX, 0, "18446744073709551615 is outside 0..9223372036854775807"},
        {"9.3e18", INT64_MIN, INT64_MAX, 0, "9.3e+18 is outside"},
        {"9.223372036854775808e18", INT64_MIN, INT64_MAX, 0, "9.22337203685477"},  // 2^63, one past the top.
        {"-9.3e18", INT64_MIN, INT64_MAX, 0, "-9.3e+18 is outside"},
        {"1e30", INT_LOW, INT_HIGH, 0, "1e+30 is outside -2147483648..2147483647"},
        {"-1", 0, 255, 0, "-1 is outside 0..255"},
        {"0.5", INT_LOW, INT_HIGH, 0, "expected a whole number, got a fraction (0.5)"},
        {"true", INT_LOW, INT_HIGH, 0, "expected a whole number, got a boolean"},
    };
    for (const Case& test : wholes) {
        SCOPED_TRACE(test.text);
        // No case expects -99, so finding it again afterwards shows that a refused value leaves
        // the output alone.
        int64_t read = -99;
        std::string error;
        const bool ok = JsonFile::ToWhole(nlohmann::json::parse(test.text), test.low, test.high, read, error);
        EXPECT_EQ(ok, *test.error == '\0');
        EXPECT_THAT(error, ::testing::StartsWith(test.error));
        EXPECT_EQ(read, ok ? test.whole : -99);
    }
    // The largest float is about 3.4028e38, so 3.4e38 fits and 1e39 does not, although a double
    // holds both. Digits inside quotes are text and are not converted.
    const std::pair<const char*, const char*> floats[] = {
        {"3.4e38", ""}, {"-3.4e38", ""}, {"1e39", "1e+39 is too large for a float"}, {"\"1\"", "expected a number, got text"}};
    for (const auto& [text, message] : floats) {
        SCOPED_TRACE(text);
        float read = -99.0f;
        std::string error;
        EXPECT_EQ(JsonFile::ToFloat(nlohmann::json::parse(text), read, error), *message == '\0');
        EXPECT_THAT(error, ::testing::StartsWith(message));
    }
}

}  // namespace
}  // namespace engine::test
