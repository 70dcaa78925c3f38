#include "engine/core/ObjectPool.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <new>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOLED = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool POOLED = false;
#else
constexpr bool POOLED = true;
#endif
#else
constexpr bool POOLED = true;
#endif

// Sizes up to 1 KiB go in 16-byte steps; larger ones in eight steps to each doubling, so that a
// list grown to a size never asked before most often finds blocks of its class already free.
constexpr size_t FINE_LIMIT = 1024;
constexpr size_t FINE_CLASSES = FINE_LIMIT / ObjectPool::GRANULE;
constexpr int STEPS_PER_DOUBLING = 8;
constexpr int FINE_LIMIT_BITS = std::bit_width(FINE_LIMIT) - 1;
constexpr size_t CLASS_COUNT =
    FINE_CLASSES + STEPS_PER_DOUBLING * (std::bit_width(ObjectPool::LARGEST_BLOCK) - 1 - FINE_LIMIT_BITS);

struct FreeBlock {
    FreeBlock* next;
};

// A size class runs out only at a new peak of its use: it then takes from the heap a slab of as
// many blocks again as it has handed out (at least 4 KiB and four blocks, at most 1 MiB), as a
// growing list doubles, so that the peaks that follow, a little higher each, find blocks waiting.
constexpr size_t SMALLEST_SLAB = 4096;
constexpr size_t SMALLEST_SLAB_BLOCKS = 4;
constexpr size_t LARGEST_SLAB = 1 << 20;

struct SizeClass {
    FreeBlock* free = nullptr;
    uint32_t inUse = 0;
    uint32_t freeCount = 0;
};

struct PoolState {
    std::array<SizeClass, CLASS_COUNT> classes{};
    uint64_t heapBlocks = 0;
    uint64_t reusedBlocks = 0;
};

// Never destroyed: objects that outlive static destruction still find it.
PoolState& State() {
    static PoolState* state = new PoolState;
    return *state;
}

size_t ClassOf(size_t size) {
    if (size <= FINE_LIMIT) {
        return size == 0 ? 0 : (size - 1) / ObjectPool::GRANULE;
    }
    const size_t last = size - 1;
    const int doubling = std::bit_width(last) - 1;
    const size_t step = size_t{1} << (doubling - 3);
    return FINE_CLASSES + static_cast<size_t>(doubling - FINE_LIMIT_BITS) * STEPS_PER_DOUBLING +
           (last - (size_t{1} << doubling)) / step;
}

size_t BlockSizeOf(size_t index) {
    if (index < FINE_CLASSES) {
        return (index + 1) * ObjectPool::GRANULE;
    }
    const size_t coarse = index - FINE_CLASSES;
    const int doubling = FINE_LIMIT_BITS + static_cast<int>(coarse / STEPS_PER_DOUBLING);
    const size_t step = size_t{1} << (doubling - 3);
    return (size_t{1} << doubling) + (coarse % STEPS_PER_DOUBLING + 1) * step;
}

// Puts at least `count` new blocks of a class on its free list, carved from slabs of the heap.
void Refill(PoolState& state, size_t index, size_t count) {
    const size_t blockSize = BlockSizeOf(index);
    const size_t smallest = std::max<size_t>(SMALLEST_SLAB / blockSize, SMALLEST_SLAB_BLOCKS);
    const size_t largest = std::max<size_t>(LARGEST_SLAB / blockSize, 1);
    SizeClass& sizeClass = state.classes[index];
    while (count > 0) {
        const size_t blocks = std::clamp(count, smallest, largest);
        auto* slab = static_cast<std::byte*>(::operator new(blocks * blockSize));
        ++state.heapBlocks;
        for (size_t i = blocks; i-- > 0;) {
            auto* block = reinterpret_cast<FreeBlock*>(slab + i * blockSize);
            block->next = sizeClass.free;
            sizeClass.free = block;
        }
        sizeClass.freeCount += static_cast<uint32_t>(blocks);
        count -= std::min(count, blocks);
    }
}

}  // namespace

void* ObjectPool::Allocate(size_t size) {
    if (!POOLED || size > LARGEST_BLOCK) {
        return ::operator new(size);
    }
    PoolState& state = State();
    SizeClass& sizeClass = state.classes[ClassOf(size)];
    if (sizeClass.free == nullptr) {
        Refill(state, ClassOf(size), std::max<size_t>(sizeClass.inUse, 1));
    } else {
        ++state.reusedBlocks;
    }
    FreeBlock* block = sizeClass.free;
    sizeClass.free = block->next;
    --sizeClass.freeCount;
    ++sizeClass.inUse;
    return block;
}

void ObjectPool::Free(void* block, size_t size) {
    if (block == nullptr) {
        return;
    }
    if (!POOLED || size > LARGEST_BLOCK) {
        ::operator delete(block);
        return;
    }
    SizeClass& sizeClass = State().classes[ClassOf(size)];
    auto* freeBlock = static_cast<FreeBlock*>(block);
    freeBlock->next = sizeClass.free;
    sizeClass.free = freeBlock;
    ++sizeClass.freeCount;
    --sizeClass.inUse;
}

void ObjectPool::Reserve(float headroom) {
    if (!POOLED) {
        return;
    }
    PoolState& state = State();
    for (size_t index = 0; index < CLASS_COUNT; ++index) {
        const SizeClass& sizeClass = state.classes[index];
        const auto wanted = static_cast<size_t>(static_cast<float>(sizeClass.inUse) * headroom);
        if (wanted > sizeClass.freeCount) {
            Refill(state, index, wanted - sizeClass.freeCount);
        }
    }
}

bool ObjectPool::Reuses() {
    return POOLED;
}

uint64_t ObjectPool::HeapBlocks() {
    return State().heapBlocks;
}

uint64_t ObjectPool::ReusedBlocks() {
    return State().reusedBlocks;
}

}  // namespace engine
