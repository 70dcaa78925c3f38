// Replaces the global operator new and delete for benchmark programs, counting every allocation,
// so a benchmark can report heap allocations per frame (steady play should make none). Bullet's
// and Detour's allocators are counted too: both libraries take their memory through callbacks
// that are set here before main runs, ahead of any allocation of theirs.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>
#include <recastnavigation/DetourAlloc.h>

#include "bench/BenchSupport.h"

namespace {

std::atomic<uint64_t> g_allocations{0};

void* Allocate(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

void* BulletAllocate(size_t size) {
    return Allocate(size);
}

void* DetourAllocate(size_t size, dtAllocHint) {
    return Allocate(size);
}

void Release(void* memory) {
    std::free(memory);
}

// Before main, so that neither library allocates through its default first.
const bool g_libraryAllocatorsCounted = [] {
    btAlignedAllocSetCustom(BulletAllocate, Release);
    dtAllocSetCustom(DetourAllocate, Release);
    return true;
}();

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
