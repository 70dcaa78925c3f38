#pragma once

#include <functional>

namespace engine::test {

// Heap allocations (C++ new) made while `work` runs. The engine tests replace the global operator
// new with one that counts while asked to and otherwise goes straight to malloc (HeapCount.cpp).
long AllocationsDuring(const std::function<void()>& work);

}  // namespace engine::test
