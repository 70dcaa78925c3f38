// Replaces the global operator new and delete for benchmark programs, counting every allocation,
// so a benchmark can report heap allocations per frame (steady play should make none).

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "bench/BenchSupport.h"

namespace {

std::atomic<uint64_t> g_allocations{0};

void* Allocate(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

namespace bench {

uint64_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

void CountAllocation() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace bench

void* operator new(size_t size) {
    if (void* memory = Allocate(size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    if (void* memory = Allocate(size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
// GCC sees malloc-backed new and free-backed delete inlined into each other and warns of a
// mismatch that is not one: both sides of each pair are these.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop
