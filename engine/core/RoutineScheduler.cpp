/*
 * Drives coroutines owned by components: Start gives a routine a record in a slot table, links it
 * into its owner's list and runs it to its first wait. Each wait ends up in
 * RoutineScheduler::Suspend, which files a slot index and generation in one of three queues, and
 * the three resume calls empty these into Resume. Kill ends every routine, bumping the slot's
 * generation so that entries and handles left behind no longer match. The queues take turns with
 * one shared _draining buffer, so a resume call must not be made from inside another.
 */
#include "engine/core/RoutineScheduler.h"

#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/FramePool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Accumulated times are sums of frame deltas: compare them with a little slack so that, say,
// three waits of 0.1 s end after 18 frames at 60 per second, not 19.
constexpr double TIME_EPSILON = 1e-6;
constexpr size_t QUEUE_RESERVE = 1024;

}  // namespace

void* Routine::promise_type::operator new(size_t size) {
    return FramePool::Allocate(size);
}

void Routine::promise_type::operator delete(void* frame, size_t size) {
    FramePool::Free(frame, size);
}

// Returning the parent's handle transfers control straight to it, so a nested routine's end and
// the awaiting code's next lines happen within one Resume.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle frame) noexcept {
    promise_type& promise = frame.promise();
    if (promise.parent) {
        return promise.parent;
    }
    // A top-level routine stays suspended here; the scheduler sees it done and destroys it.
    return std::noop_coroutine();
}

// The child takes over the parent's record, so its waits are filed under the outer routine. If
// record 5 awaits a child that then waits, record 5 keeps its root but its current frame becomes
// the child's. Returning the child starts it at once from its initial suspension.
Routine::Handle Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& childPromise = child.promise();
    childPromise.parent = parent;
    childPromise.scheduler = parent.promise().scheduler;
    childPromise.record = parent.promise().record;
    return child;
}

namespace detail {

void Suspend(Routine::Handle frame, const WaitRequest& request) {
    RoutineScheduler* scheduler = frame.promise().scheduler;
    assert(scheduler != nullptr && "A routine waited before it was started with StartRoutine");
    scheduler->Suspend(frame, request);
}

bool IsRoutineRunning(Routine::Handle frame, RoutineHandle target) {
    RoutineScheduler* scheduler = frame.promise().scheduler;
    return scheduler != nullptr && scheduler->IsRunning(target);
}

}  // namespace detail

RoutineScheduler::RoutineScheduler(const Time& time) : _time(time) {
    _frameQueue.reserve(QUEUE_RESERVE);
    _fixedQueue.reserve(QUEUE_RESERVE);
    _endOfFrameQueue.reserve(QUEUE_RESERVE);
    _draining.reserve(QUEUE_RESERVE);
}

RoutineScheduler::~RoutineScheduler() {
    for (uint32_t index = 0; index < _records.size(); ++index) {
        Record& record = _records[index];
        if (record.live) {
            assert(!record.running && "Routine scheduler destroyed while a routine runs");
            Kill(index);
        }
    }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.IsValid()) {
        return {};
    }
    if (!owner.GetGameObject().ActiveInHierarchy()) {
        Log::Warning("Routine not started: object \"{}\" is inactive", owner.GetGameObject().Name());
        return {};
    }
    const uint32_t index = NewRecord();
    Record& record = _records[index];
    record.root = routine.Release();
    record.current = record.root;
    // Both fields must be set before Resume, because the first wait reads them from the promise.
    record.root.promise().scheduler = this;
    record.root.promise().record = index;
    Link(index, owner);
    // Taken before Resume, since a routine that ends without waiting frees its slot there. With
    // generation 4 the caller gets a handle of 4 while the slot moves on to 5, so the handle
    // correctly names nothing.
    const RoutineHandle handle{index, record.generation};
    Resume(index);
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) {
        return;
    }
    Record& record = _records[handle.index];
    // A frame can't be destroyed while its code is on the call stack. The flag is acted on once
    // control returns to Resume or IsDue, so a routine that stops itself still runs on to its next
    // wait or its end.
    if (record.running) {
        record.stopRequested = true;
        return;
    }
    Kill(handle.index);
}

void RoutineScheduler::StopAll(Component& owner) {
    // Destroying a frame runs destructors that may start or stop routines of this same owner,
    // so walk the list again from its head after each kill.
    uint32_t index = owner._routineHead;
    while (index != NONE) {
        Record& record = _records[index];
        if (record.running) {
            record.stopRequested = true;
            index = record.nextInOwner;
            continue;
        }
        Kill(index);
        index = owner._routineHead;
        // Flagged records stay linked until their own code returns, so the restart steps over them
        // to reach the next one that can be killed.
        while (index != NONE && _records[index].stopRequested) {
            index = _records[index].nextInOwner;
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle.IsSet() || handle.index >= _records.size()) {
        return false;
    }
    const Record& record = _records[handle.index];
    return record.live && record.generation == handle.generation && !record.finished;
}

void RoutineScheduler::Suspend(Routine::Handle frame, const detail::WaitRequest& request) {
    const uint32_t index = frame.promise().record;
    Record& record = _records[index];
    // This may be a nested frame, and it is the one to resume; the root is kept separately for
    // destruction.
    record.current = frame;
    record.wait = request;
    record.waitFrame = _time.FrameCount();
    // Stopping a routine doesn't search the queues. Its entry stays behind and is skipped later
    // because the generation differs.
    const QueueEntry entry{index, record.generation};
    switch (request.kind) {
        case detail::WaitKind::FixedStep:
            _fixedQueue.push_back(entry);
            return;
        case detail::WaitKind::EndOfFrame:
            _endOfFrameQueue.push_back(entry);
            return;
        case detail::WaitKind::GameSeconds:
            record.waitEnd = _time.GameTime() + request.seconds;
            break;
        case detail::WaitKind::RealSeconds:
            record.waitEnd = _time.RealTime() + request.seconds;
            break;
        default:
            break;
    }
    _frameQueue.push_back(entry);
}

void RoutineScheduler::ResumeFixedStep() {
    Drain(_fixedQueue);
}

void RoutineScheduler::ResumeEndOfFrame() {
    Drain(_endOfFrameQueue);
}

void RoutineScheduler::ResumeFrame() {
    // Resumed routines push new waits into _frameQueue, so the loop walks the swapped-out list,
    // which doesn't change under it.
    _draining.swap(_frameQueue);
    for (const QueueEntry& entry : _draining) {
        if (!IsCurrent(entry)) {
            continue;
        }
        if (IsDue(_records[entry.index], entry.index)) {
            Resume(entry.index);
        } else if (IsCurrent(entry)) {
            // Checked again because a predicate run by IsDue may have stopped the routine;
            // otherwise the wait is kept for the next frame.
            _frameQueue.push_back(entry);
        }
    }
    _draining.clear();
}

void RoutineScheduler::Drain(std::vector<QueueEntry>& queue) {
    // Routines that wait again while the queue drains go to the next round, not this one.
    _draining.swap(queue);
    for (const QueueEntry& entry : _draining) {
        // A routine resumed earlier in this round may have stopped this one.
        if (IsCurrent(entry)) {
            Resume(entry.index);
        }
    }
    _draining.clear();
}

bool RoutineScheduler::IsCurrent(const QueueEntry& entry) const {
    const Record& record = _records[entry.index];
    return record.live && record.generation == entry.generation && !record.finished;
}

bool RoutineScheduler::IsDue(Record& record, uint32_t index) {
    // A wait begun in frame 100 is first considered in frame 101, even for zero seconds or a
    // condition that already holds.
    if (_time.FrameCount() <= record.waitFrame) {
        return false;
    }
    switch (record.wait.kind) {
        case detail::WaitKind::NextFrame:
            return true;
        case detail::WaitKind::GameSeconds:
            return _time.GameTime() + TIME_EPSILON >= record.waitEnd;
        case detail::WaitKind::RealSeconds:
            return _time.RealTime() + TIME_EPSILON >= record.waitEnd;
        case detail::WaitKind::OtherRoutine:
            // If the target ends earlier in this same pass, the waiter resumes in this frame; if
            // the waiter's entry comes first, it resumes a frame later.
            return !IsRunning(record.wait.target);
        case detail::WaitKind::Condition: {
            // The predicate may stop this very routine; its frame must outlive the call.
            record.running = true;
            const bool done = record.wait.isDone(record.wait.context);
            Record& after = _records[index];
            after.running = false;
            if (after.stopRequested) {
                // Returning false keeps ResumeFrame from resuming the destroyed frame, and the new
                // generation keeps it from queueing the entry again.
                Kill(index);
                return false;
            }
            return done;
        }
        default:
            return true;
    }
}

void RoutineScheduler::Resume(uint32_t index) {
    Record& record = _records[index];
    assert(!record.running && "Routine resumed while it runs");
    record.running = true;
    record.current.resume();
    // The deque keeps `record` valid even when the routine started others.
    record.running = false;
    // The root is asked, not the current frame: a nested frame can finish while the outer routine
    // goes on to another wait.
    if (record.root.done()) {
        record.finished = true;
    }
    if (record.finished || record.stopRequested) {
        Kill(index);
    }
}

// The routine must not be running: callers clear that flag first. The root handle is copied out
// because the freed slot may be taken by a new routine while the old frame's destructors run.
void RoutineScheduler::Kill(uint32_t index) {
    Record& record = _records[index];
    record.finished = true;
    Unlink(index);
    Routine::Handle root = record.root;
    record.root = {};
    record.current = {};
    --_runningCount;
    FreeRecord(index);
    // Destroying the root destroys every nested frame it holds; destructors run last, when the
    // record is already gone, so whatever they do sees a stopped routine.
    if (root) {
        root.destroy();
    }
}

uint32_t RoutineScheduler::NewRecord() {
    uint32_t index;
    if (_firstFree != NONE) {
        index = _firstFree;
        _firstFree = _records[index].nextFree;
    } else {
        index = static_cast<uint32_t>(_records.size());
        _records.emplace_back();
    }
    // The generation is left as FreeRecord set it, so that old handles to this slot stay stale.
    Record& record = _records[index];
    record.live = true;
    record.running = false;
    record.finished = false;
    record.stopRequested = false;
    record.nextFree = NONE;
    record.wait = {};
    ++_runningCount;
    return index;
}

void RoutineScheduler::FreeRecord(uint32_t index) {
    Record& record = _records[index];
    record.live = false;
    // Zero marks a handle that was never set, so the count wraps from UINT32_MAX to 1.
    record.generation = record.generation == UINT32_MAX ? 1 : record.generation + 1;
    record.nextFree = _firstFree;
    _firstFree = index;
}

void RoutineScheduler::Link(uint32_t index, Component& owner) {
    Record& record = _records[index];
    record.owner = &owner;
    record.previousInOwner = NONE;
    // New routines go in at the head, so StopAll meets the newest first.
    record.nextInOwner = owner._routineHead;
    if (owner._routineHead != NONE) {
        _records[owner._routineHead].previousInOwner = index;
    }
    owner._routineHead = index;
}

void RoutineScheduler::Unlink(uint32_t index) {
    Record& record = _records[index];
    if (record.owner == nullptr) {
        return;
    }
    if (record.previousInOwner != NONE) {
        _records[record.previousInOwner].nextInOwner = record.nextInOwner;
    } else {
        // No previous record means this one was the head, so the owner's list now starts at the
        // next one, or at NONE when it was the last.
        record.owner->_routineHead = record.nextInOwner;
    }
    if (record.nextInOwner != NONE) {
        _records[record.nextInOwner].previousInOwner = record.previousInOwner;
    }
    record.owner = nullptr;
    record.previousInOwner = NONE;
    record.nextInOwner = NONE;
}

}  // namespace engine
