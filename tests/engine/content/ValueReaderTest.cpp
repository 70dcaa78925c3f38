/*
 * Loads small JSON scenes through the fixture and compares the outcome with two things: the fields
 * of the Sentry component that was built, and the list of content errors. Load fills the fixture's
 * scene and errors, and SentryOn then finds the component by its object's name. Good input must
 * leave the error list empty, so that is asserted before a field is looked at. Bad input must
 * yield errors that name file, object and field, while the component still exists and can be
 * inspected.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/content/ValueReader.h"
#include "engine/core/Layers.h"
#include "tests/engine/content/ContentFixture.h"

namespace engine::test {
namespace {

using ::testing::HasSubstr;

class ValueReaderTest : public ContentFixture {};

// One scene sets fields of many kinds at once. Its references stay inside the file and include
// awkward targets: a child of the sentry's own object, and the sentry itself.
TEST_F(ValueReaderTest, EveryValueKindReachesItsField) {
    // Layer names are static state shared by the whole process, so they are reset before and
    // after; otherwise "Enemy" on layer 8 would still be there for later tests.
    Layers::Reset();
    Layers::SetName(8, "Enemy");
    // The asset has to be written before Load, because the scene names it by path and a missing
    // asset is an error.
    Write("tallies/Five.json", R"({"kind": "tally", "count": 5})");
    Load(R"({
        "kind": "scene",
        "objects": [
            {"name": "Spot"},
            {"name": "Guard", "children": [{"name": "Head"}], "components": [{"type": "Sentry", "fields": {
                "alert": true, "health": -7, "ammo": 255, "speed": 2.5, "range": 1e10, "title": "Captain",
                "size": [1, 2], "offset": [1, 2, 3], "bounds": [1, 2, 3, 4], "tint": "#FF800040",
                "facing": [0, 90, 0], "stance": "Aim", "targets": ["Default", "Enemy"],
                "falloff": [[0, 1], {"time": 2, "value": 0, "inTangent": -1}],
                "path": [3, 1, 4], "drops": [{"item": "gem", "chance": 0.5, "spot": "Spot"}, {"item": "coin"}],
                "loot": {"item": "key", "spot": "Spot"},
                "watch": "Spot", "head": "Guard/Head", "partner": {"object": "Guard", "component": "Sentry"},
                "tally": "tallies/Five.json"
            }}]}
        ]
    })");
    ASSERT_TRUE(errors.Empty()) << errors.Format();
    const Sentry* sentry = SentryOn("Guard");
    ASSERT_NE(sentry, nullptr);
    const GameObject* spot = scene->FindByPath("Spot");
    EXPECT_TRUE(sentry->alert);
    EXPECT_EQ(sentry->health, -7);
    EXPECT_EQ(sentry->ammo, 255);
    EXPECT_FLOAT_EQ(sentry->speed, 2.5f);
    EXPECT_DOUBLE_EQ(sentry->range, 1e10);
    EXPECT_EQ(sentry->title, "Captain");
    EXPECT_EQ(sentry->size, glm::vec2(1, 2));
    EXPECT_EQ(sentry->offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(sentry->bounds, glm::vec4(1, 2, 3, 4));
    // The text colour is read as hex pairs in the order red, green, blue, alpha: in #FF800040
    // green is 80, which is 128, and alpha is 40, which is 64, each divided by 255.
    EXPECT_FLOAT_EQ(sentry->tint.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(sentry->tint.a, 64.0f / 255.0f);
    // Facing is given as Euler angles in degrees but stored as a rotation. A quarter turn about Y
    // carries +Z onto +X, so x comes out as 1 within rounding.
    const glm::vec3 turned = sentry->facing * glm::vec3(0, 0, 1);
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_EQ(sentry->stance, Stance::Aim);
    // Layer names become bits of a mask: "Default" is layer 0 and "Enemy" was named as layer 8,
    // giving 1 + 256 = 257.
    EXPECT_EQ(sentry->targets.bits, (1u << 0) | (1u << 8));
    // The two keys use different notations in one list, a [time, value] pair and an object with a
    // named tangent; both must be accepted side by side.
    ASSERT_EQ(sentry->falloff.Keys().size(), 2u);
    EXPECT_FLOAT_EQ(sentry->falloff.Keys()[1].inTangent, -1.0f);
    // Time 5 lies past the last key at time 2, so the curve holds that key's value, 0.
    EXPECT_FLOAT_EQ(sentry->falloff.Evaluate(5.0f), 0.0f);
    EXPECT_EQ(sentry->path, (std::vector<int>{3, 1, 4}));
    ASSERT_EQ(sentry->drops.size(), 2u);
    EXPECT_EQ(sentry->drops[0].item, "gem");
    // References nested in records, whether in a list element or a single record, must resolve
    // just like those directly on the component.
    EXPECT_EQ(sentry->drops[0].spot.Get(), spot);
    EXPECT_EQ(sentry->drops[1].item, "coin");
    EXPECT_EQ(sentry->loot.spot.Get(), spot);
    EXPECT_EQ(sentry->watch.Get(), spot);
    // The path names an object, but the field wants a Transform, so the reference resolves to that
    // object's transform.
    EXPECT_EQ(sentry->head.Get(), &scene->FindByPath("Guard/Head")->GetTransform());
    EXPECT_EQ(sentry->partner.Get(), sentry);
    ASSERT_TRUE(sentry->tally);
    EXPECT_EQ(sentry->tally->count, 5);
    EXPECT_EQ(sentry->tally.Path(), "tallies/Five.json");
    Layers::Reset();
}

// Shorter or numeric notations are accepted too: an enum by its number, a colour as a list whose
// missing alpha becomes 1, and a layer mask as raw bits, where 6 means layers 1 and 2. A number in
// exponent form still counts as whole if it has no fraction, so 2e2 fits an integer field as 200.
TEST_F(ValueReaderTest, AlternativeSpellingsMeanTheSame) {
    Load(R"({"kind": "scene", "objects": [
        {"name": "A", "components": [{"type": "Sentry", "fields": {"stance": 5, "tint": [1, 0, 0], "targets": 6, "ammo": 2e2,
            "falloff": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}}}]}
    ]})");
    ASSERT_TRUE(errors.Empty()) << errors.Format();
    const Sentry* sentry = SentryOn("A");
    ASSERT_NE(sentry, nullptr);
    EXPECT_EQ(sentry->stance, Stance::Flee);
    EXPECT_EQ(sentry->tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(sentry->targets.bits, 6u);
    EXPECT_EQ(sentry->ammo, 200);
    // Both tangents equal the slope from (0, 0) to (1, 1), so the curve is a straight line and
    // gives 0.5 halfway.
    EXPECT_FLOAT_EQ(sentry->falloff.Evaluate(0.5f), 0.5f);
}

// Each bad value is reported at its field and leaves the field at its default.
TEST_F(ValueReaderTest, BadValuesAreReportedAndLeaveTheDefault) {
    // The value is raw JSON pasted into the scene, so text values carry their own quotes. The
    // message need only be a part of the reported one.
    struct Case {
        const char* field;
        const char* value;
        const char* message;
    };
    // Several numbers sit just past a limit: 2147483648 is one more than the largest 32-bit int,
    // and 256 one more than ammo allows. 1e39 is a valid double but exceeds the largest float,
    // about 3.4e38.
    const Case cases[] = {
        {"alert", "1", "expected true or false, got a number"},
        {"health", "2.5", "expected a whole number, got a fraction"},
        {"health", "\"ten\"", "expected a whole number, got text"},
        {"health", "1e30", "1e+30 is outside -2147483648..2147483647"},
        {"health", "-1e300", "-1e+300 is outside -2147483648..2147483647"},
        {"health", "2147483648", "2147483648 is outside -2147483648..2147483647"},
        {"speed", "1e39", "1e+39 is too large for a float"},
        {"offset", "[1, -1e300, 3]", "item 1: -1e+300 is too large for a float"},
        {"falloff", "[{\"time\": 0, \"value\": 1e39}]", "value: 1e+39 is too large"},
        {"ammo", "256", "256 is outside 0..255"},
        {"ammo", "-1", "-1 is outside 0..255"},
        {"speed", "\"fast\"", "expected a number, got text"},
        {"title", "3", "expected text, got a number"},
        {"offset", "[1, 2]", "expected a list of 3 numbers, got 2"},
        {"offset", "[1, \"b\", 3]", "item 1: expected a number, got text"},
        {"tint", "\"#12345\"", "is not a colour"},
        {"facing", "[0, 0, 0, 1]", "expected Euler angles in degrees"},
        {"stance", "\"Sleep\"", "\"Sleep\" is not one of Idle (0), Aim (2), Flee (5)"},
        {"stance", "1", "1 is not one of"},
        {"targets", "[\"Nowhere\"]", "unknown layer \"Nowhere\""},
        {"falloff", "[[0]]", "key 0: expected [time, value]"},
        {"falloff", "[{\"value\": 1}]", "needs \"time\" and \"value\""},
        {"path", "{}", "expected a list, got an object"},
        {"loot", "[]", "expected an object of fields, got a list"},
        {"watch", "\"Nobody\"", "dangling reference: no object \"Nobody\" in this file"},
        {"watch", "{\"obj\": \"A\"}", "bad reference key \"obj\""},
        {"head", "{\"object\": \"A\", \"component\": \"Beacon\"}", "has no component \"Beacon\""},
        {"partner", "\"B\"", "\"B\" has no component of the field's type"},
        {"spawnTemplate", "{\"template\": \"Missing.json\"}", "missing template \"Missing.json\""},
        {"tally", "\"tallies/None.json\"", "missing asset \"tallies/None.json\""},
        {"tally", "3", "expected the path of a tally file"},
    };
    for (const Case& test : cases) {
        // Cleared for each case, so that the count below covers this case alone.
        errors.Clear();
        // Doubled braces are fmt's escape for literal ones; only the two single pairs are filled
        // in, for example as "health": 2.5. Object B has no components, which is what makes "B" a
        // wrong target for partner.
        Load(fmt::format(R"({{"kind": "scene", "objects": [{{"name": "B"}},
            {{"name": "A", "components": [{{"type": "Sentry", "fields": {{"{}": {}}}}}]}}]}})",
                         test.field, test.value));
        // Exactly one error is required, so a bad value must not set off follow-up errors. The
        // assert also guards the errors[0] accesses below.
        ASSERT_EQ(errors.Count(), 1u) << test.field << " = " << test.value << "\n" << errors.Format();
        EXPECT_EQ(errors[0].file, "Scene.json");
        EXPECT_EQ(errors[0].objectPath, "A");
        EXPECT_EQ(errors[0].field, std::string("Sentry.") + test.field);
        EXPECT_THAT(errors[0].message, HasSubstr(test.message)) << test.field << " = " << test.value;

        const Sentry* sentry = SentryOn("A");
        ASSERT_NE(sentry, nullptr);
        // Expected values come from a fresh Sentry, so changing a default in the component needs
        // no change here. The same fields are compared in each case, which also shows that a bad
        // value does not disturb its neighbours.
        const Sentry defaults;
        EXPECT_EQ(sentry->health, defaults.health);
        EXPECT_EQ(sentry->ammo, defaults.ammo);
        EXPECT_EQ(sentry->title, defaults.title);
        EXPECT_EQ(sentry->offset, defaults.offset);
        EXPECT_EQ(sentry->stance, defaults.stance);
        EXPECT_EQ(sentry->targets, defaults.targets);
        EXPECT_TRUE(sentry->falloff.Empty());
        EXPECT_FALSE(sentry->watch.WasSet());
        EXPECT_FALSE(sentry->tally);
    }
}

// Reading goes on after an error: one load reports four problems at different depths, and each
// field path carries the list index and the record field, as in Sentry.drops[1].chance.
TEST_F(ValueReaderTest, NestedErrorsNameTheElementAndRecordField) {
    Load(R"({"kind": "scene", "objects": [{"name": "A", "components": [{"type": "Sentry", "fields": {
        "path": [1, "two", 3], "drops": [{"item": "gem"}, {"chance": "high", "colour": 1}], "nope": 1}}]}]})");
    std::vector<std::string> lines;
    for (const ContentError& error : errors.All()) {
        lines.push_back(error.Format());
    }
    // The order of the errors is deliberately left open.
    EXPECT_THAT(lines, ::testing::UnorderedElementsAre(
                           "Scene.json: A: Sentry.path[1]: expected a whole number, got text",
                           "Scene.json: A: Sentry.drops[1].chance: expected a number, got text",
                           "Scene.json: A: Sentry.drops[1].colour: unknown field",
                           "Scene.json: A: Sentry.nope: unknown field"));
    const Sentry* sentry = SentryOn("A");
    ASSERT_NE(sentry, nullptr);
    // A bad element keeps its place with the value 0 instead of being dropped, so the 3 stays at
    // index 2.
    EXPECT_EQ(sentry->path, (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(sentry->drops[0].item, "gem");
}

}  // namespace
}  // namespace engine::test
