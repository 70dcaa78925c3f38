#include "tests/engine/HeapCount.h"

#include <cstdlib>
#include <new>

// Counts heap allocations while a test asks for it, to hold code to its promise of not
// allocating (a trace line, a copy of a template made in play). Everything else goes straight to
// malloc as usual.
namespace {
bool countingAllocations = false;
long allocationCount = 0;
}  // namespace

// Not inlined: GCC would otherwise see free() paired with operator new and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (countingAllocations) {
        ++allocationCount;
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
// The library's temporary buffers (std::stable_sort) use the nothrow form; it must come from
// malloc too, as the replaced delete frees it.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (countingAllocations) {
        ++allocationCount;
    }
    return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace engine::test {

long AllocationsDuring(const std::function<void()>& work) {
    allocationCount = 0;
    countingAllocations = true;
    work();
    countingAllocations = false;
    return allocationCount;
}

}  // namespace engine::test
