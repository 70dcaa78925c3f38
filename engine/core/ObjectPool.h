#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Storage for scene objects and components (every engine::Object made with new). A destroyed
// object's block goes on the free list of its size class (16-byte steps up to 1 KiB, eight steps
// to each doubling above), and the next object of that class takes it: copies of a template made
// and destroyed in play (arrows, blasts, the enemies of a wave) take no memory from the heap for
// themselves once one of each has come and gone. An object made in a reused block gets a new
// handle, so references to the one that was there before stay empty. Blocks are carved from
// slabs of the heap, a class at a time, and kept for the rest of the run, never returned to it.
// Under AddressSanitizer every object takes and returns its own heap block, so that use after
// destruction is still caught. Single-threaded, like the rest of the engine.
class ObjectPool {
public:
    static constexpr size_t GRANULE = 16;
    static constexpr size_t LARGEST_BLOCK = 65536;  // Larger blocks go to the heap each time.

    // False under AddressSanitizer, where no block is reused.
    static bool Reuses();

    static void* Allocate(size_t size);
    static void Free(void* block, size_t size);

    // Makes sure every size in use has free blocks for `headroom` times as many again as it has
    // handed out: a loaded scene sets LOAD_HEADROOM aside, so that its busiest moments take
    // nothing from the heap.
    static void Reserve(float headroom);
    static constexpr float LOAD_HEADROOM = 0.5f;

    // Slabs taken from the heap so far, and blocks handed out again from a free list.
    static uint64_t HeapBlocks();
    static uint64_t ReusedBlocks();
};

// A standard allocator over ObjectPool, for the lists an object keeps (its components, its
// children, a body's colliders): a copy made in play takes the blocks of the lists of the one
// destroyed before it.
template <typename T>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) {}  // NOLINT: converting, as allocators are.

    T* allocate(size_t count) { return static_cast<T*>(ObjectPool::Allocate(count * sizeof(T))); }
    void deallocate(T* block, size_t count) { ObjectPool::Free(block, count * sizeof(T)); }

    template <typename U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

template <typename T>
using PoolVector = std::vector<T, PoolAllocator<T>>;

}  // namespace engine
