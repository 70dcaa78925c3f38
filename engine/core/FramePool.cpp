/*
 * Serves small blocks from free lists, one per power-of-two size, and passes larger requests to
 * the heap. Allocate pops the head of a list and Free pushes onto it, so the block freed last is
 * reused first; AddChunk refills an empty list. Free picks the list from the size it is given, so
 * that size must fall in the same class as the one allocated.
 */
#include "engine/core/FramePool.h"

#include <array>
#include <bit>
#include <cassert>
#include <new>
#include <vector>

namespace engine {
namespace {

// 8192 has 13 trailing zero bits and 64 has 6, so there are 13 - 6 + 1 = 8 classes.
constexpr size_t CLASS_COUNT = std::countr_zero(FramePool::LARGEST_BLOCK) - std::countr_zero(FramePool::SMALLEST_BLOCK) + 1;
constexpr size_t CHUNK_BYTES = 16 * 1024;

// The link lies in the first bytes of a free block, so the lists need no memory of their own, and
// freeing overwrites what was there.
struct FreeBlock {
    FreeBlock* next;
};

struct PoolState {
    std::array<FreeBlock*, CLASS_COUNT> freeLists{};
    std::array<size_t, CLASS_COUNT> freeCounts{};
    std::vector<void*> chunks;
    uint64_t heapAllocations = 0;
    uint64_t blocksInUse = 0;

    ~PoolState() {
        for (void* chunk : chunks) {
            ::operator delete(chunk);
        }
    }
};

PoolState& State() {
    static PoolState state;
    return state;
}

// 65 rounds up to 128, giving 7 - 6 = class 1; 0 to 64 give class 0. A size above LARGEST_BLOCK
// would index past the lists, so callers test for it first.
size_t ClassOf(size_t size) {
    const size_t rounded = std::bit_ceil(size < FramePool::SMALLEST_BLOCK ? FramePool::SMALLEST_BLOCK : size);
    return static_cast<size_t>(std::countr_zero(rounded) - std::countr_zero(FramePool::SMALLEST_BLOCK));
}

size_t BlockBytes(size_t sizeClass) {
    return FramePool::SMALLEST_BLOCK << sizeClass;
}

void AddChunk(PoolState& state, size_t sizeClass) {
    const size_t blockBytes = BlockBytes(sizeClass);
    // Blocks of 64 bytes come 256 to a chunk; those of 8192 still come in fours, which makes a 32
    // KiB chunk.
    const size_t blockCount = CHUNK_BYTES >= blockBytes * 4 ? CHUNK_BYTES / blockBytes : 4;
    auto* chunk = static_cast<unsigned char*>(::operator new(blockBytes * blockCount));
    ++state.heapAllocations;
    state.chunks.push_back(chunk);
    // Pushing from the last block to the first leaves the lowest address at the head.
    for (size_t i = blockCount; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockBytes);
        block->next = state.freeLists[sizeClass];
        state.freeLists[sizeClass] = block;
    }
    state.freeCounts[sizeClass] += blockCount;
}

}  // namespace

void* FramePool::Allocate(size_t size) {
    PoolState& state = State();
    if (size > LARGEST_BLOCK) {
        ++state.heapAllocations;
        return ::operator new(size);
    }
    const size_t sizeClass = ClassOf(size);
    if (state.freeLists[sizeClass] == nullptr) {
        AddChunk(state, sizeClass);
    }
    FreeBlock* block = state.freeLists[sizeClass];
    state.freeLists[sizeClass] = block->next;
    --state.freeCounts[sizeClass];
    ++state.blocksInUse;
    return block;
}

void FramePool::Free(void* block, size_t size) {
    if (block == nullptr) {
        return;
    }
    if (size > LARGEST_BLOCK) {
        ::operator delete(block);
        return;
    }
    PoolState& state = State();
    assert(state.blocksInUse > 0 && "Routine frame freed twice");
    const size_t sizeClass = ClassOf(size);
    auto* freeBlock = static_cast<FreeBlock*>(block);
    freeBlock->next = state.freeLists[sizeClass];
    state.freeLists[sizeClass] = freeBlock;
    ++state.freeCounts[sizeClass];
    --state.blocksInUse;
}

void FramePool::Reserve(size_t size, size_t count) {
    if (size > LARGEST_BLOCK) {
        return;
    }
    PoolState& state = State();
    const size_t sizeClass = ClassOf(size);
    // Whole chunks are added, so asking for 300 blocks of 64 bytes on an empty list leaves 512
    // free.
    while (state.freeCounts[sizeClass] < count) {
        AddChunk(state, sizeClass);
    }
}

uint64_t FramePool::HeapAllocations() {
    return State().heapAllocations;
}

uint64_t FramePool::BlocksInUse() {
    return State().blocksInUse;
}

}  // namespace engine
