/*
 * Checks that trace events become single JSON lines, in memory and in a file, with exact text,
 * escaping and number formatting. An event is collected by a temporary builder and written out
 * when that builder is destroyed, which is why most events are one chained statement. The trace
 * state is static, so the fixture resets it around each test. Further tests cover allocation
 * behavior, nested events, whole-line file writes and failure to open a file.
 */
#include "engine/core/Trace.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/HeapCount.h"
#include "tests/engine/TempFolder.h"

using engine::Trace;
using engine::TraceClock;
using engine::test::AllocationsDuring;
using engine::test::TempFolder;

namespace {

// Splits the file at newlines, which are removed. A last piece without a newline would still count
// as a line, and an empty file gives none.
std::vector<std::string> FileLines(const std::string& path) {
    std::istringstream in(TempFolder::Read(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class TraceTest : public ::testing::Test {
protected:
    // Starts each test with no file, no clock and an empty list, collecting in memory. Tests that
    // need the trace off or writing to a file alone switch the collection off themselves.
    void SetUp() override {
        Trace::Close();
        Trace::SetClock(nullptr);
        Trace::ClearLines();
        Trace::KeepInMemory(true);
    }
    // Also drops the clock pointer, since a test may have pointed it at a local variable that no
    // longer exists.
    void TearDown() override {
        Trace::Close();
        Trace::KeepInMemory(false);
        Trace::ClearLines();
        Trace::SetClock(nullptr);
    }

    // The text written for a single field "v".
    static std::string FieldText(const std::function<void(Trace::Builder&)>& addField) {
        Trace::ClearLines();
        {
            // The inner scope ends the builder's life before Lines() is read; until then the line
            // has not been added.
            Trace::Builder builder = Trace::Event("Test", "Field");
            addField(builder);
        }
        const std::string& line = Trace::Lines().at(0);
        // With no clock set, the frame and both times are written as 0, which makes the header a
        // constant text.
        const std::string prefix = R"({"frame":0,"time":0,"real":0,"source":"Test","event":"Field","v":)";
        EXPECT_EQ(line.substr(0, prefix.size()), prefix);
        EXPECT_FALSE(Trace::Parse(line).is_discarded()) << line;
        // Cuts off the header and the closing brace. For a line ending in "v":-3} this leaves -3.
        return line.substr(prefix.size(), line.size() - prefix.size() - 1);
    }
};

}  // namespace

TEST_F(TraceTest, HeaderKeysComeFirstThenFieldsInCallOrder) {
    // The trace keeps a pointer to this object, so it has to outlive the events that use it.
    TraceClock clock{7, 1.5, 2.25};
    Trace::SetClock(&clock);
    Trace::Event("Arrow", "Contact").Field("object", "Goblin").Field("head", true).Field("damage", 3.5);
    // The clock is read live, not copied when set.
    clock.frame = 8;
    Trace::Event("Arrow", "Gone");
    Trace::SetClock(nullptr);
    Trace::Event("Wave", "Start").Field("index", 2);

    const std::vector<std::string> expected = {
        R"({"frame":7,"time":1.5,"real":2.25,"source":"Arrow","event":"Contact","object":"Goblin","head":true,"damage":3.5})",
        R"({"frame":8,"time":1.5,"real":2.25,"source":"Arrow","event":"Gone"})",
        R"({"frame":0,"time":0,"real":0,"source":"Wave","event":"Start","index":2})",
    };
    EXPECT_EQ(Trace::Lines(), expected);
}

TEST_F(TraceTest, FieldValuesAreWrittenAsJson) {
    using Builder = Trace::Builder;
    // JSON has no notation for NaN or infinity, so the table expects null for them, also for a
    // single component inside a vector.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::function<void(Builder&)> addField;
        std::string expected;
    };
    // Expected texts are exact. The small integer types must appear as numbers and not as
    // characters, and 0.1f must come out as 0.1, the shortest text that reads back to the same
    // float, not as the longer digits of its double value.
    const std::vector<Case> cases = {
        {"false", [](Builder& b) { b.Field("v", false); }, "false"},
        {"negative int", [](Builder& b) { b.Field("v", -3); }, "-3"},
        {"int64 min", [](Builder& b) { b.Field("v", std::numeric_limits<int64_t>::min()); }, "-9223372036854775808"},
        {"uint64 max", [](Builder& b) { b.Field("v", std::numeric_limits<uint64_t>::max()); }, "18446744073709551615"},
        {"uint8 as a number", [](Builder& b) { b.Field("v", uint8_t{200}); }, "200"},
        {"short", [](Builder& b) { b.Field("v", short{-7}); }, "-7"},
        {"float shortest", [](Builder& b) { b.Field("v", 0.1f); }, "0.1"},
        {"double shortest", [](Builder& b) { b.Field("v", 0.1); }, "0.1"},
        {"double exponent", [](Builder& b) { b.Field("v", 1e300); }, "1e+300"},
        {"negative zero", [](Builder& b) { b.Field("v", -0.0); }, "-0"},
        {"float NaN", [nan](Builder& b) { b.Field("v", nan); }, "null"},
        {"double infinity", [infinity](Builder& b) { b.Field("v", infinity); }, "null"},
        {"double -infinity", [infinity](Builder& b) { b.Field("v", -infinity); }, "null"},
        {"vec3", [](Builder& b) { b.Field("v", glm::vec3(1.0f, -2.5f, 0.1f)); }, "[1,-2.5,0.1]"},
        {"vec3 NaN part", [nan](Builder& b) { b.Field("v", glm::vec3(nan, 0.0f, 0.0f)); }, "[null,0,0]"},
        {"null C string", [](Builder& b) { b.Field("v", static_cast<const char*>(nullptr)); }, "null"},
        {"std::string", [](Builder& b) { b.Field("v", std::string("bow")); }, R"("bow")"},
        {"raw JSON", [](Builder& b) { b.RawField("v", R"({"a":[1,2]})"); }, R"({"a":[1,2]})"},
    };
    for (const Case& c : cases) {
        // The case name is printed on failure, because the lambda itself says nothing about which
        // row failed.
        EXPECT_EQ(FieldText(c.addField), c.expected) << c.name;
    }
}

TEST_F(TraceTest, NumbersReadBackExactly) {
    // Includes the extremes, such as 5e-324, the smallest positive double, where too few digits or
    // a rounding slip would change the value. The comparison is therefore exact and not within a
    // tolerance.
    for (double value : {0.1, 1.0 / 3.0, 5e-324, DBL_MAX, -1.2345678901234567e-300, 123456789012345680.0}) {
        FieldText([value](Trace::Builder& b) { b.Field("v", value); });
        EXPECT_EQ(Trace::Parse(Trace::Lines().at(0))["v"].get<double>(), value);
    }
    for (float value : {0.1f, FLT_MIN, FLT_MAX, 1.0f / 3.0f, 16777216.0f}) {
        // The one-argument constructor sets all three components to value, so reading index 2
        // below checks a float written as part of an array.
        FieldText([value](Trace::Builder& b) { b.Field("v", glm::vec3(value)); });
        EXPECT_EQ(Trace::Parse(Trace::Lines().at(0))["v"][2].get<float>(), value);
    }
}

TEST_F(TraceTest, StringsAreEscapedAndKeepUtf8) {
    const std::string replacement = "\xEF\xBF\xBD";  // U+FFFD
    struct Case {
        // A view with an explicit length can carry a zero byte: the case "a\0b" has length 3 and
        // must not be cut at the zero.
        std::string_view input;
        std::string raw;      // as written in the line, quotes included
        std::string decoded;  // as a JSON reader sees it
    };
    const std::vector<Case> cases = {
        {R"(say "hi")", R"("say \"hi\"")", R"(say "hi")"},
        {R"(back\slash)", R"("back\\slash")", R"(back\slash)"},
        {"a\nb\tc\rd\be\ff", R"("a\nb\tc\rd\be\ff")", "a\nb\tc\rd\be\ff"},
        {"\x01\x1f\x7f", R"("\u0001\u001f)" "\x7f\"", "\x01\x1f\x7f"},
        {std::string_view("a\0b", 3), R"("a\u0000b")", std::string("a\0b", 3)},
        {"h\xC3\xA9llo \xF0\x9F\x8F\xB9 \xE6\x97\xA5", "\"h\xC3\xA9llo \xF0\x9F\x8F\xB9 \xE6\x97\xA5\"",
         "h\xC3\xA9llo \xF0\x9F\x8F\xB9 \xE6\x97\xA5"},
        {"", R"("")", ""},
        // Invalid UTF-8: each byte that starts no valid sequence becomes U+FFFD.
        {"bad\xFF", "\"bad\\ufffd\"", "bad" + replacement},
        {"\xC0\xAF", "\"\\ufffd\\ufffd\"", replacement + replacement},                            // overlong
        {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\"", replacement + replacement + replacement},  // surrogate
        {"x\xE2\x82", "\"x\\ufffd\\ufffd\"", "x" + replacement + replacement},                    // cut short
        {"\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\"",
         replacement + replacement + replacement + replacement},  // past U+10FFFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(FieldText([&c](Trace::Builder& b) { b.Field("v", c.input); }), c.raw);
        EXPECT_EQ(Trace::Parse(Trace::Lines().at(0))["v"].get<std::string>(), c.decoded);
    }

    Trace::ClearLines();
    // Source, event and key names go through the same escaping as values.
    Trace::Event("So\"urce", "Ev\\ent").Field("ke\ny", 1);
    const nlohmann::json line = Trace::Parse(Trace::Lines().at(0));
    EXPECT_EQ(line["source"], "So\"urce");
    EXPECT_EQ(line["event"], "Ev\\ent");
    EXPECT_EQ(line["ke\ny"], 1);
}

TEST_F(TraceTest, ParseRejectsBadLinesWithoutThrowing) {
    for (std::string_view bad : {"", "{", "not json", R"({"a":1} trailing)", "\"\xFF\"", R"({"a":})"}) {
        // A failed parse is reported by a discarded value and not by an exception. The inputs
        // include trailing text after a complete object and a string that is not valid UTF-8.
        EXPECT_TRUE(Trace::Parse(bad).is_discarded()) << bad;
    }
    EXPECT_EQ(Trace::Parse(R"({"a":[1,2]})")["a"][1], 2);
}

TEST_F(TraceTest, FieldArgumentThatTracesKeepsBothLinesWhole) {
    const auto tracedValue = [] {
        Trace::Event("Inner", "Made").Field("n", 1);
        return 5;
    };
    Trace::Event("Outer", "Used").Field("a", 1).Field("value", tracedValue()).Field("b", 2);

    ASSERT_EQ(Trace::Lines().size(), 2u);
    EXPECT_EQ(Trace::Lines()[0], R"({"frame":0,"time":0,"real":0,"source":"Inner","event":"Made","n":1})");
    EXPECT_EQ(Trace::Lines()[1], R"({"frame":0,"time":0,"real":0,"source":"Outer","event":"Used","a":1,"value":5,"b":2})");
}

TEST_F(TraceTest, DisabledTraceFormatsAndAllocatesNothing) {
    // With no file open, turning off the in-memory list leaves no destination, and that is what
    // makes Enabled() false.
    Trace::KeepInMemory(false);
    ASSERT_FALSE(Trace::Enabled());
    // Far too long for a string's internal buffer, so even one copy of it would show up as an
    // allocation.
    const std::string longText(500, 'x');
    const long allocations = AllocationsDuring([&longText] {
        for (int i = 0; i < 100; ++i) {
            Trace::Event("Arrow", "Contact").Field("text", longText).Field("i", i).Field("at", glm::vec3(1.0f)).Field("f", 0.5);
        }
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_TRUE(Trace::Lines().empty());
}

TEST_F(TraceTest, FileTraceReusesItsBuffers) {
    TempFolder folder;
    // Collecting lines in memory would allocate for the list itself and hide what the file path
    // does.
    Trace::KeepInMemory(false);
    ASSERT_TRUE(Trace::OpenFile(folder.File("trace.jsonl"), nullptr));
    const std::string text(200, 'y');
    const auto writeLines = [&text](int count) {
        for (int i = 0; i < count; ++i) {
            Trace::Event("Arrow", "Contact").Field("text", text).Field("i", i).Field("at", glm::vec3(0.25f));
        }
    };
    // A warm-up that lets the buffers reach their working size; the count below covers only what
    // comes after it.
    writeLines(10);
    // Enough lines to fill and write out the file buffer several times.
    EXPECT_EQ(AllocationsDuring([&writeLines] { writeLines(2000); }), 0);
}

TEST_F(TraceTest, FileHoldsOnlyWholeLinesInOrder) {
    TempFolder folder;
    const std::string path = folder.File("trace.jsonl");
    // The file exists beforehand, so the exact line count further down also proves that opening it
    // replaces the old content.
    TempFolder::Write(path, "old content that must go\n");
    ASSERT_TRUE(Trace::OpenFile(path, nullptr));

    const std::string text(100, 'z');
    const int count = 3000;
    bool sawWriteBeforeFlush = false;
    for (int i = 0; i < count; ++i) {
        Trace::Event("Test", "Line").Field("i", i).Field("text", text);
        // The file is read back after every 50th line, often enough to catch several states of a
        // partly written trace.
        if (i % 50 != 0) {
            continue;
        }
        const std::string sofar = TempFolder::Read(path);
        // Empty means that nothing has been written out yet, so there is no last character to
        // check.
        if (!sofar.empty()) {
            sawWriteBeforeFlush = true;
            ASSERT_EQ(sofar.back(), '\n') << "after line " << i;
        }
    }
    // Without this, a buffer large enough to hold all 3000 lines would let the loop pass without
    // having checked anything.
    EXPECT_TRUE(sawWriteBeforeFlush) << "the buffer never filled, so whole-line writes were not exercised";

    // Writes out what is still buffered; before this the file may hold only the earlier lines.
    Trace::Flush();
    const std::vector<std::string> lines = FileLines(path);
    // Asserted, not just expected, because the loop below indexes lines up to count.
    ASSERT_EQ(lines.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(Trace::Parse(lines[static_cast<size_t>(i)])["i"], i);
    }
    // In-memory collection runs alongside the file.
    EXPECT_EQ(Trace::Lines().size(), static_cast<size_t>(count));

    Trace::Close();
    Trace::Event("Test", "AfterClose");
    // In-memory collection is still on, so the event is accepted, but after Close it must not
    // reach the file.
    EXPECT_EQ(FileLines(path).size(), static_cast<size_t>(count));
}

TEST_F(TraceTest, OpenFileReportsFailure) {
    TempFolder folder;
    Trace::KeepInMemory(false);
    // The parent folder does not exist, and opening a file for writing does not create it.
    const std::string path = folder.File("missing-folder/trace.jsonl");
    std::string error;
    EXPECT_FALSE(Trace::OpenFile(path, &error));
    // The message must name both the path and the system's reason, so that the text alone tells
    // what went wrong.
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_FALSE(Trace::Enabled());
    // The error pointer is optional on failure too.
    EXPECT_FALSE(Trace::OpenFile(path, nullptr));
}
