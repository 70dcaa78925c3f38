#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/ObjectPool.h"

namespace engine {
namespace {

// A freed block goes only to a request that fits it: sizes within one 16-byte step share blocks,
// sizes beyond it never get a block too small for them.
TEST(ObjectPool, AFreedBlockIsReusedOnlyForSizesItHolds) {
    if (!ObjectPool::Reuses()) {
        GTEST_SKIP() << "no reuse under AddressSanitizer";
    }
    struct Case {
        size_t freed;
        size_t asked;
        bool reused;
    };
    const std::vector<Case> cases{
        {40, 40, true},  {33, 48, true},   {48, 33, true},  {48, 49, false},
        {16, 1, true},   {4096, 4096, true}, {64, 80, false},
    };
    for (const Case& test : cases) {
        void* freed = ObjectPool::Allocate(test.freed);
        std::memset(freed, 0xab, test.freed);
        ObjectPool::Free(freed, test.freed);
        void* asked = ObjectPool::Allocate(test.asked);
        std::memset(asked, 0xcd, test.asked);  // The block holds all it was asked for.
        EXPECT_EQ(asked == freed, test.reused) << test.freed << " then " << test.asked;
        ObjectPool::Free(asked, test.asked);
    }
}

}  // namespace
}  // namespace engine
