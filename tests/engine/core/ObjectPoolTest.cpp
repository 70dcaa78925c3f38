#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/ObjectPool.h"
#include "tests/engine/HeapCount.h"

namespace engine {
namespace {

// A freed block goes only to a request that fits it: sizes within one class (16-byte steps up to
// 1 KiB, eighths of each doubling above) share blocks, sizes beyond it never get a block too
// small for them.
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
        {1024, 1025, false}, {1025, 1152, true}, {1152, 1153, false}, {2047, 1921, true},
        {40000, 36865, true}, {65536, 61441, true}, {61440, 61441, false},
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

// A size runs out only at a new peak of its use, and then takes from the heap a slab of blocks
// for as many again: a thousand objects of one size take a handful of heap blocks.
TEST(ObjectPool, ASizeTakesTheHeapInGrowingSlabs) {
    if (!ObjectPool::Reuses()) {
        GTEST_SKIP() << "no reuse under AddressSanitizer";
    }
    constexpr size_t SIZE = 3000;
    std::vector<void*> blocks;
    blocks.reserve(1000);
    const long heap = test::AllocationsDuring([&] {
        for (int i = 0; i < 1000; ++i) {
            blocks.push_back(ObjectPool::Allocate(SIZE));
        }
    });
    EXPECT_GT(heap, 0);
    EXPECT_LE(heap, 20);
    for (void* block : blocks) {
        std::memset(block, 0x5a, SIZE);  // Blocks carved from one slab do not overlap.
    }
    for (void* block : blocks) {
        ObjectPool::Free(block, SIZE);
    }
}

// A level sets storage aside as it loads: after Reserve(0.5), half as many again as are in use
// of a size come from the free list, and only the next one goes to the heap.
TEST(ObjectPool, ReserveSetsAsideHalfAsManyAgainAsAreInUse) {
    if (!ObjectPool::Reuses()) {
        GTEST_SKIP() << "no reuse under AddressSanitizer";
    }
    constexpr size_t SIZE = 5000;
    std::vector<void*> blocks;
    blocks.reserve(200);
    for (int i = 0; i < 100; ++i) {
        blocks.push_back(ObjectPool::Allocate(SIZE));
    }
    ObjectPool::Reserve(0.5f);
    EXPECT_EQ(test::AllocationsDuring([&] {
                  for (int i = 0; i < 50; ++i) {
                      blocks.push_back(ObjectPool::Allocate(SIZE));
                  }
              }),
              0);
    for (void* block : blocks) {
        ObjectPool::Free(block, SIZE);
    }
}

}  // namespace
}  // namespace engine
