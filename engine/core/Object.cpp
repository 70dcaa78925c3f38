/*
 * Gives each object a slot in one growing table and finds it again by index and generation.
 * Destruction empties the slot, advances its generation and puts it on a free list threaded
 * through the table, from which construction takes first. After {5, 1} is destroyed, the next
 * object gets {5, 2}, and the old handle resolves to null.
 */
#include "engine/core/Object.h"

#include <cassert>
#include <vector>

#include "engine/core/ObjectPool.h"

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = UINT32_MAX;
};

struct Registry {
    std::vector<Slot> slots;
    uint32_t firstFree = UINT32_MAX;
    uint32_t liveCount = 0;
};

// A function-local static so objects made during static initialisation still find it.
Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object() {
    Registry& registry = GetRegistry();
    uint32_t index;
    if (registry.firstFree != UINT32_MAX) {
        index = registry.firstFree;
        registry.firstFree = registry.slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(registry.slots.size());
        registry.slots.emplace_back();
    }
    // Taken only after any growth, which may move the slots.
    Slot& slot = registry.slots[index];
    slot.object = this;
    slot.nextFree = UINT32_MAX;
    _handle = {index, slot.generation};
    ++registry.liveCount;
}

Object::~Object() {
    Registry& registry = GetRegistry();
    Slot& slot = registry.slots[_handle.index];
    assert(slot.object == this && "Object handle table out of step");
    slot.object = nullptr;
    // Skip generation 0 on wrap-around so that a default handle never resolves.
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    slot.nextFree = registry.firstFree;
    registry.firstFree = _handle.index;
    --registry.liveCount;
}

void* Object::operator new(size_t size) {
    return ObjectPool::Allocate(size);
}

// The virtual destructor makes this the size of the actual class, so the block returns to the size
// class it came from.
void Object::operator delete(void* memory, size_t size) {
    ObjectPool::Free(memory, size);
}

Object* Object::Resolve(ObjectHandle handle) {
    const Registry& registry = GetRegistry();
    if (handle.generation == 0 || handle.index >= registry.slots.size()) {
        return nullptr;
    }
    const Slot& slot = registry.slots[handle.index];
    // A free slot holds null, so even a matching generation finds nothing there.
    return slot.generation == handle.generation ? slot.object : nullptr;
}

uint32_t Object::LiveCount() {
    return GetRegistry().liveCount;
}

}  // namespace engine
