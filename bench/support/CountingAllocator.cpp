// Replaces the global operator new and delete for benchmark programs, counting every allocation,
// so a benchmark can report heap allocations per frame (steady play should make none). Detour's
// allocator is counted too, through a callback set here before main runs, ahead of any
// allocation of its. Bullet's memory comes from the engine's object pool (engine/physics), whose
// fresh blocks come from operator new: what reaches the heap is counted there.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <cxxabi.h>
#include <execinfo.h>

#include <recastnavigation/DetourAlloc.h>

#include "bench/BenchSupport.h"

namespace {

std::atomic<uint64_t> g_allocations{0};

// Call sites of the allocations made while recording: the callers' addresses, counted in a
// fixed table so that recording allocates nothing itself.
constexpr int SITE_DEPTH = 10;
constexpr size_t SITE_SLOTS = 4096;
struct Site {
    std::array<void*, SITE_DEPTH> frames{};
    int depth = 0;
    uint64_t count = 0;
};
std::array<Site, SITE_SLOTS> g_sites;
bool g_recordingSites = false;
thread_local bool t_inRecorder = false;

void RecordSite() {
    t_inRecorder = true;
    std::array<void*, SITE_DEPTH + 2> frames{};
    const int depth = std::max(0, backtrace(frames.data(), static_cast<int>(frames.size())) - 2);
    uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i) {
        hash = (hash ^ reinterpret_cast<uintptr_t>(frames[i + 2])) * 1099511628211ull;
    }
    for (size_t probe = 0; probe < SITE_SLOTS; ++probe) {
        Site& site = g_sites[(hash + probe) % SITE_SLOTS];
        if (site.count == 0) {
            std::memcpy(site.frames.data(), frames.data() + 2, sizeof(void*) * static_cast<size_t>(depth));
            site.depth = depth;
        } else if (site.depth != depth ||
                   std::memcmp(site.frames.data(), frames.data() + 2, sizeof(void*) * static_cast<size_t>(depth)) != 0) {
            continue;
        }
        ++site.count;
        break;
    }
    t_inRecorder = false;
}

void* Allocate(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_recordingSites && !t_inRecorder) {
        RecordSite();
    }
    return std::malloc(size == 0 ? 1 : size);
}

void* DetourAllocate(size_t size, dtAllocHint) {
    return Allocate(size);
}

void Release(void* memory) {
    std::free(memory);
}

// Before main, so that Detour does not allocate through its default first.
const bool g_libraryAllocatorsCounted = [] {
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

void RecordAllocationSites(bool record) {
    g_recordingSites = record;
}

void PrintAllocationSites(size_t top, double per) {
    std::array<const Site*, SITE_SLOTS> order{};
    size_t used = 0;
    for (const Site& site : g_sites) {
        if (site.count > 0) {
            order[used++] = &site;
        }
    }
    std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(used),
              [](const Site* a, const Site* b) { return a->count > b->count; });
    std::printf("Allocation sites (%zu of %zu; innermost caller first):\n", std::min(top, used), used);
    for (size_t index = 0; index < std::min(top, used); ++index) {
        const Site& site = *order[index];
        std::printf("%8.2f a frame\n", static_cast<double>(site.count) / per);
        char** names = backtrace_symbols(site.frames.data(), site.depth);
        for (int frame = 0; frame < site.depth && names != nullptr; ++frame) {
            // "file(mangled+offset) [address]": show the function's name, demangled.
            const char* open = std::strchr(names[frame], '(');
            const char* plus = open != nullptr ? std::strchr(open, '+') : nullptr;
            if (open != nullptr && plus != nullptr && plus > open + 1) {
                const std::string mangled(open + 1, plus);
                int status = 0;
                char* plain = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
                std::printf("           %.160s\n", status == 0 ? plain : mangled.c_str());
                std::free(plain);
            } else {
                std::printf("           %.160s\n", names[frame]);
            }
        }
        std::free(names);
    }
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
