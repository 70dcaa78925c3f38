/*
 * Checks the asset registry against small JSON files written to a temp folder. A successful load
 * is kept and shared, while a refused one returns null with a short message for the caller.
 * Problems inside a file go to the separate error list, so the two outputs are checked apart.
 */
#include <gtest/gtest.h>

#include "tests/engine/content/ContentFixture.h"

namespace engine::test {
namespace {

class AssetRegistryTest : public ContentFixture {};

TEST_F(AssetRegistryTest, LoadsEachAssetOnceAndSharesIt) {
    Write("Three.json", R"({"kind": "tally", "count": 3})");
    const Asset<Tally> first = content.Assets().Load<Tally>("Three.json", errors);
    // The file changes between the loads: a second read would give 4, so the count of 3 and the
    // equal pointers prove that the first asset was reused.
    Write("Three.json", R"({"kind": "tally", "count": 4})");
    const Asset<Tally> second = content.Assets().Load<Tally>("Three.json", errors);
    ASSERT_TRUE(errors.Empty()) << errors.Format();
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(second->count, 3);
    EXPECT_EQ(content.Assets().LoadedCount(), 1u);
}

TEST_F(AssetRegistryTest, RefusesMissingBrokenAndOtherKindFiles) {
    Write("Bad.json", R"({"kind": "tally"})");
    Write("Scene.json", R"({"kind": "scene"})");
    Write("NoKind.json", R"({"count": 1})");
    struct Case {
        std::string_view kind;
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"tally", "Missing.json", "missing asset \"Missing.json\""},
        {"tally", "Bad.json", "asset \"Bad.json\" failed to load"},
        {"tally", "Scene.json", "asset \"Scene.json\" is a scene, not a tally"},
        {"tally", "NoKind.json", "asset \"NoKind.json\" failed to load"},
        {"mesh", "Bad.json", "asset \"Bad.json\" is a tally, not a mesh"},
    };
    for (const Case& test : cases) {
        std::string error;
        EXPECT_EQ(content.Assets().Load(test.kind, test.path, errors, error), nullptr) << test.path;
        EXPECT_EQ(error, test.message);
    }
    // The broken files' own problems are reported once, however often they are asked for.
    ASSERT_EQ(errors.Count(), 2u) << errors.Format();
    EXPECT_EQ(errors[0].Format(), "Bad.json: -: count: expected a whole number");
    EXPECT_EQ(errors[1].Format(), "NoKind.json: -: kind: an asset file needs a \"kind\" text");
}

}  // namespace
}  // namespace engine::test
