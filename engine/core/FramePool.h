#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Memory for routine frames. Frames are sorted into size classes of 64 to 8192 bytes; freed blocks
// go back on their class's free list, so once play has warmed up (or Reserve was called at level
// load) starting a routine allocates nothing from the heap. Larger frames fall back to the heap and
// are counted, so a benchmark can see them. Single-threaded, like the rest of the engine.
class FramePool {
public:
    static constexpr size_t SMALLEST_BLOCK = 64;
    static constexpr size_t LARGEST_BLOCK = 8192;

    static void* Allocate(size_t size);
    static void Free(void* block, size_t size);

    // Makes sure `count` blocks that fit `size` bytes are free, so that many frames can be made
    // without touching the heap.
    static void Reserve(size_t size, size_t count);

    // Heap allocations made on behalf of the pool: chunks of blocks, and frames too large for it.
    static uint64_t HeapAllocations();
    // Blocks handed out and not yet returned.
    static uint64_t BlocksInUse();
};

}  // namespace engine
