/*
 * Calls the frame hooks of components from one flat list per hook, and their Start from a queue. A
 * component stores its index in each list, so Unregister can blank its entry without a search, and
 * walks skip the holes until Compact closes them. FlushStarts registers a component once its Start
 * has run. Entries are bare pointers, so a component must be unregistered and its start cancelled
 * before it is freed.
 */
#include "engine/core/HookLists.h"

#include <cassert>

#include "engine/core/Component.h"

namespace engine {
namespace {

// The order must match SlotOf: a position here is also the index into _lists and _hookSlots.
constexpr ComponentHook HOOKS[3] = {HOOK_UPDATE, HOOK_FIXED_UPDATE, HOOK_LATE_UPDATE};
constexpr size_t RESERVE = 4096;
// Lists are compacted once this many holes have built up (and they are a quarter of the list).
constexpr size_t COMPACT_HOLES = 64;

}  // namespace

HookLists::HookLists() {
    for (List& list : _lists) {
        list.entries.reserve(RESERVE);
    }
    _startQueue.reserve(RESERVE);
}

int HookLists::SlotOf(ComponentHook hook) {
    switch (hook) {
        case HOOK_UPDATE:
            return 0;
        case HOOK_FIXED_UPDATE:
            return 1;
        case HOOK_LATE_UPDATE:
            return 2;
    }
    return 0;
}

// Repeating the call is harmless, since a hook that already has a slot is skipped. New entries go
// at the end, so a component registered again runs after those already listed.
void HookLists::Register(Component& component) {
    const uint8_t hooks = component.Type().hooks;
    for (int slot = 0; slot < 3; ++slot) {
        if ((hooks & HOOKS[slot]) == 0 || component._hookSlots[slot] != Component::NO_SLOT) {
            continue;
        }
        component._hookSlots[slot] = static_cast<uint32_t>(_lists[slot].entries.size());
        _lists[slot].entries.push_back(&component);
    }
}

void HookLists::Unregister(Component& component) {
    for (int slot = 0; slot < 3; ++slot) {
        uint32_t& index = component._hookSlots[slot];
        if (index == Component::NO_SLOT) {
            continue;
        }
        assert(_lists[slot].entries[index] == &component && "Hook list out of step");
        // Erasing the entry would shift the later ones, making their stored indices wrong and
        // causing a walk in progress to skip one.
        _lists[slot].entries[index] = nullptr;
        ++_lists[slot].holes;
        index = Component::NO_SLOT;
    }
}

void HookLists::QueueStart(Component& component) {
    if (component._startQueued || component._started) {
        return;
    }
    component._startQueued = true;
    _startQueue.push_back(&component);
}

void HookLists::CancelStart(Component& component) {
    if (!component._startQueued) {
        return;
    }
    // No queue index is stored, hence the search. The entry is blanked, not erased, so that
    // FlushStarts keeps its place if a Start cancels another.
    for (Component*& entry : _startQueue) {
        if (entry == &component) {
            entry = nullptr;
            ++_startHoles;
            break;
        }
    }
    component._startQueued = false;
}

void HookLists::FlushStarts() {
    // A Start may lead back here; a nested run would clear the queue while the outer one is still
    // walking it.
    if (_flushing) {
        return;
    }
    _flushing = true;
    // Starts may queue more components; they are appended and reached by this same walk.
    for (size_t i = 0; i < _startQueue.size(); ++i) {
        Component* component = _startQueue[i];
        if (component == nullptr) {
            continue;
        }
        _startQueue[i] = nullptr;
        component->_startQueued = false;
        // A component disabled while waiting leaves the queue unstarted and must be queued again
        // to get its Start.
        if (component->_started || !component->_enableCalled) {
            continue;
        }
        // Set before the call, so that QueueStart refuses the component if its own Start leads
        // there.
        component->_started = true;
        component->Start();
        // Start may have disabled the component, which must then stay out of the lists.
        if (component->_enableCalled) {
            Register(*component);
        }
    }
    _startQueue.clear();
    _startHoles = 0;
    _flushing = false;
}

namespace {

// One loop per hook, so the per-component cost is the virtual call alone.
template <typename Call>
void Walk(std::vector<Component*>& entries, Call call) {
    // Indexed, not iterated: hooks may register components and grow the list.
    for (size_t i = 0; i < entries.size(); ++i) {
        // An entry may have been blanked by an earlier hook in this walk; one appended by a hook
        // is still reached in it.
        if (Component* component = entries[i]) {
            call(*component);
        }
    }
}

}  // namespace

void HookLists::Dispatch(ComponentHook hook) {
    const int slot = SlotOf(hook);
    std::vector<Component*>& entries = _lists[slot].entries;
    switch (hook) {
        case HOOK_UPDATE:
            Walk(entries, [](Component& component) { component.Update(); });
            break;
        case HOOK_FIXED_UPDATE:
            Walk(entries, [](Component& component) { component.FixedUpdate(); });
            break;
        case HOOK_LATE_UPDATE:
            Walk(entries, [](Component& component) { component.LateUpdate(); });
            break;
    }
    // Compacting waits for the walk to end, because it moves entries to lower indices.
    Compact(slot);
}

void HookLists::Compact(int slot) {
    List& list = _lists[slot];
    // With 300 entries, 64 holes are too few (256 < 300), while 75 trigger compaction.
    if (list.holes < COMPACT_HOLES || list.holes * 4 < list.entries.size()) {
        return;
    }
    size_t kept = 0;
    for (Component* component : list.entries) {
        if (component != nullptr) {
            component->_hookSlots[slot] = static_cast<uint32_t>(kept);
            // kept never passes the read position, so packing in place loses nothing and preserves
            // call order.
            list.entries[kept++] = component;
        }
    }
    list.entries.resize(kept);
    list.holes = 0;
}

size_t HookLists::RegisteredCount(ComponentHook hook) const {
    const List& list = _lists[SlotOf(hook)];
    return list.entries.size() - list.holes;
}

}  // namespace engine
