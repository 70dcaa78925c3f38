#include "engine/core/ObjectPool.h"

#include <array>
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

constexpr size_t CLASS_COUNT = ObjectPool::LARGEST_BLOCK / ObjectPool::GRANULE;

struct FreeBlock {
    FreeBlock* next;
};

struct PoolState {
    std::array<FreeBlock*, CLASS_COUNT> freeLists{};
    uint64_t heapBlocks = 0;
    uint64_t reusedBlocks = 0;
};

// Never destroyed: objects that outlive static destruction still find it.
PoolState& State() {
    static PoolState* state = new PoolState;
    return *state;
}

size_t ClassOf(size_t size) {
    return (size == 0 ? 0 : (size - 1) / ObjectPool::GRANULE);
}

}  // namespace

void* ObjectPool::Allocate(size_t size) {
    if (!POOLED || size > LARGEST_BLOCK) {
        return ::operator new(size);
    }
    PoolState& state = State();
    const size_t sizeClass = ClassOf(size);
    if (FreeBlock* block = state.freeLists[sizeClass]) {
        state.freeLists[sizeClass] = block->next;
        ++state.reusedBlocks;
        return block;
    }
    ++state.heapBlocks;
    return ::operator new((sizeClass + 1) * GRANULE);
}

void ObjectPool::Free(void* block, size_t size) {
    if (block == nullptr) {
        return;
    }
    if (!POOLED || size > LARGEST_BLOCK) {
        ::operator delete(block);
        return;
    }
    PoolState& state = State();
    const size_t sizeClass = ClassOf(size);
    auto* freeBlock = static_cast<FreeBlock*>(block);
    freeBlock->next = state.freeLists[sizeClass];
    state.freeLists[sizeClass] = freeBlock;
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
