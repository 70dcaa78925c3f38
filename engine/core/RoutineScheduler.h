#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/ObjectPool.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class Time;

// Runs the routines of every component. Each started routine has a record; the record of a
// routine that waits sits in one of three queues (frame, fixed step, end of frame) that the frame
// loop drains at its fixed points. Records and queues are reused, so in steady play nothing here
// touches the heap.
//
// Stopping a routine that is running (it stopped itself, or code it called stopped it, or its owner
// was deactivated from inside it) takes effect when it next suspends: the rest of the code up to
// that wait still runs, and then its frames are destroyed instead of waiting.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();

    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs `routine` at once up to its first wait. The handle names nothing once it has ended.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const { return _runningCount; }

    void ResumeFixedStep();
    // Routines waiting a frame, seconds, a condition or another routine.
    void ResumeFrame();
    void ResumeEndOfFrame();

    // Awaiter side.
    void Suspend(Routine::Handle frame, const detail::WaitRequest& request);

private:
    static constexpr uint32_t NONE = UINT32_MAX;

    struct Record {
        uint32_t generation = 1;
        Routine::Handle root;
        std::coroutine_handle<> current;  // The innermost frame: the one to resume.
        Component* owner = nullptr;
        uint32_t previousInOwner = NONE;
        uint32_t nextInOwner = NONE;
        uint32_t nextFree = NONE;
        detail::WaitRequest wait;
        double waitEnd = 0.0;
        int64_t waitFrame = 0;  // Frame in which the wait began: frame waits last at least one frame.
        bool live = false;
        bool running = false;
        bool finished = false;
        bool stopRequested = false;
    };

    struct QueueEntry {
        uint32_t index;
        uint32_t generation;
    };

    uint32_t NewRecord();
    void FreeRecord(uint32_t index);
    void Link(uint32_t index, Component& owner);
    void Unlink(uint32_t index);
    void Resume(uint32_t index);
    void Kill(uint32_t index);
    bool IsDue(Record& record, uint32_t index);
    bool IsCurrent(const QueueEntry& entry) const;
    void Drain(std::vector<QueueEntry>& queue);

    const Time& _time;
    // A deque: records never move while a routine runs. Its chunks come from the object pool,
    // which keeps free blocks of their size, so a new peak of running routines takes no heap.
    std::deque<Record, PoolAllocator<Record>> _records;
    uint32_t _firstFree = NONE;
    size_t _runningCount = 0;
    std::vector<QueueEntry> _frameQueue;
    std::vector<QueueEntry> _fixedQueue;
    std::vector<QueueEntry> _endOfFrameQueue;
    std::vector<QueueEntry> _draining;
};

}  // namespace engine
