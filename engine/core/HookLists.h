#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ComponentType.h"

namespace engine {

class Component;

// The components whose per-frame hooks run, one list per hook, and the components waiting for
// their Start. A component is in a hook list only while it is started, enabled and on an active
// object, and only when its class overrides that hook. Removal leaves a hole that later
// dispatches skip, so lists may change while they are being walked.
class HookLists {
public:
    HookLists();

    void Register(Component& component);
    void Unregister(Component& component);
    void QueueStart(Component& component);
    void CancelStart(Component& component);

    // Runs Start for every component queued (and for any queued by those Starts).
    void FlushStarts();
    void Dispatch(ComponentHook hook);

    size_t RegisteredCount(ComponentHook hook) const;
    size_t PendingStartCount() const { return _startQueue.size() - _startHoles; }

private:
    struct List {
        std::vector<Component*> entries;
        size_t holes = 0;
    };

    static int SlotOf(ComponentHook hook);
    void Compact(int slot);

    List _lists[3];
    std::vector<Component*> _startQueue;
    size_t _startHoles = 0;
    bool _flushing = false;
};

}  // namespace engine
