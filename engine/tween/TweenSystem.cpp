/*
 * Advances pooled tween records by index and generation, so a handle to a freed record stops
 * resolving even after its slot is reused. Each frame TweenStep walks the root list and hands
 * every live, unpaused root to Goto, which turns elapsed time into a loop and a fraction, then
 * writes a value or steps a sequence's children through Goto in turn. User callbacks run in the
 * middle of this and may create or kill tweens. Code after a callback therefore resolves the
 * record again, and while _stepping is set the root list gets holes instead of being compacted.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr uint32_t NO_SLOT = UINT32_MAX;
// A frame that steps over more loops than this plays this many at most: a stalled frame must
// not run a short looping sequence's callbacks hundreds of times.
constexpr int MAX_PASSES_PER_STEP = 4;
constexpr double TIME_EPSILON = 1e-5;

}  // namespace

TweenSystem::TweenSystem(Engine& engine, size_t capacity) : _engine(engine), _capacity(capacity) {
    _records.resize(capacity);
    _free.reserve(capacity);
    // Indices go in from high to low because Allocate takes from the back, so slot 0 is handed out
    // first.
    for (size_t i = capacity; i > 0; --i) {
        _free.push_back(static_cast<uint32_t>(i - 1));
    }
    _roots.reserve(capacity);
    _engine.AddSystem(*this);
}

TweenSystem::~TweenSystem() {
    _engine.RemoveSystem(*this);
}

uint32_t TweenSystem::Allocate(Kind kind) {
    if (_free.empty()) {
        if (!_warnedGrowth) {
            Log::Warning("Tweens: more than {} tweens at once; the pool grows", _capacity);
            _warnedGrowth = true;
        }
        _records.emplace_back();
        _free.push_back(static_cast<uint32_t>(_records.size() - 1));
    }
    const uint32_t index = _free.back();
    _free.pop_back();
    Record& record = _records[index];
    // The generation outlives the reset; if it went back to 1, an old handle could match the
    // slot's new tenant.
    const uint32_t generation = record.generation;
    record = Record();
    record.generation = generation;
    record.alive = true;
    record.kind = kind;
    // Every new record starts as a root, callbacks and future children included; Adopt takes it
    // off the list when it joins a sequence.
    record.rootSlot = static_cast<uint32_t>(_roots.size());
    _roots.push_back(index);
    return index;
}

// Releases a record and, recursively, its children. A second call on a dead record does nothing,
// so a slot cannot enter the free list twice.
void TweenSystem::Free(uint32_t index) {
    Record& record = _records[index];
    if (!record.alive) {
        return;
    }
    record.alive = false;
    // Handles made before this point now fail in Resolve.
    ++record.generation;
    if (record.rootSlot != NO_SLOT) {
        // The root entry is blanked rather than erased, because a loop over _roots may be running
        // further up the stack.
        _roots[record.rootSlot] = NO_SLOT;
        ++_vacantRoots;
        record.rootSlot = NO_SLOT;
    }
    // Captures may hold resources; let them go now rather than when the slot is reused.
    record.get = nullptr;
    record.set = nullptr;
    record.onComplete = nullptr;
    record.onUpdate = nullptr;
    // The list is moved out first, so the record holds no children while they are freed.
    std::vector<uint32_t> children = std::move(record.children);
    record.children.clear();
    for (uint32_t child : children) {
        Free(child);
    }
    _free.push_back(index);
    if (!_stepping) {
        CompactRoots();
    }
}

// Returns null for an index out of range, a freed record, or a slot that has since been reused.
TweenSystem::Record* TweenSystem::Resolve(uint32_t index, uint32_t generation) {
    if (index >= _records.size()) {
        return nullptr;
    }
    Record& record = _records[index];
    return record.alive && record.generation == generation ? &record : nullptr;
}

const TweenSystem::Record* TweenSystem::Resolve(uint32_t index, uint32_t generation) const {
    return const_cast<TweenSystem*>(this)->Resolve(index, generation);
}

Tween TweenSystem::CreateTweener(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                                 const glm::vec4& end, float duration) {
    const uint32_t index = Allocate(Kind::Tweener);
    Record& record = _records[index];
    record.get = std::move(getter);
    record.set = std::move(setter);
    record.end = end;
    // Written as a negated comparison so that NaN is caught as well as negative values.
    if (!(duration >= 0.0f)) {
        Log::Warning("Tweens: duration {} must be >= 0; 0 is used", duration);
        duration = 0.0f;
    }
    record.duration = duration;
    return HandleOf(index);
}

Sequence TweenSystem::CreateSequence() {
    const uint32_t index = Allocate(Kind::Sequence);
    return Sequence(this, index, _records[index].generation);
}

// Moves a root tween under a sequence, after which only the sequence advances it. The owner's
// duration grows to cover the child: one inserted at 1 with delay 0.5, duration 2 and 2 loops
// lasts 4.5, so the sequence lasts at least 5.5.
bool TweenSystem::Adopt(uint32_t sequence, const Tween& tween, float time) {
    Record* child = Resolve(tween._index, tween._generation);
    if (child == nullptr || tween._system != this) {
        Log::Warning("Tweens: a finished or empty tween cannot join a sequence");
        return false;
    }
    if (child->parent >= 0 || child->elapsed > 0.0 || tween._index == sequence) {
        Log::Warning("Tweens: a tween joins a sequence before it moves, and only one");
        return false;
    }
    // An endless child would give the sequence an infinite duration.
    if (child->loops < 0) {
        Log::Warning("Tweens: a tween that loops for ever plays once inside a sequence");
        child->loops = 1;
    }
    // Leaving the child in _roots would let TweenStep move it as well as its sequence.
    _roots[child->rootSlot] = NO_SLOT;
    ++_vacantRoots;
    child->rootSlot = NO_SLOT;
    child->parent = static_cast<int32_t>(sequence);
    child->insertTime = std::max(time, 0.0f);
    Record& owner = _records[sequence];
    owner.children.push_back(tween._index);
    owner.insertTime = child->insertTime;
    owner.duration = std::max(owner.duration, static_cast<float>(child->insertTime + FullDuration(*child)));
    if (!_stepping) {
        CompactRoots();
    }
    return true;
}

// A callback is a child record of zero length whose function sits in onComplete; StepChildren
// fires it when the sequence's time passes it.
uint32_t TweenSystem::AddCallback(uint32_t sequence, float time, std::function<void()> callback) {
    const uint32_t index = Allocate(Kind::Callback);
    _records[index].onComplete = std::move(callback);
    Adopt(sequence, HandleOf(index), time);
    return index;
}

// Frees a root tween, first jumping it to its end when complete is set. An endless tween ends
// after its first pass: its loop count becomes 1, so PositionAt can report it done.
void TweenSystem::Kill(uint32_t index, bool complete) {
    Record& record = _records[index];
    if (record.parent >= 0) {
        Log::Warning("Tweens: a tween inside a sequence is killed with its sequence");
        return;
    }
    const uint32_t generation = record.generation;
    // A tween killed from its own onComplete is already marked completed, so it is not completed
    // again.
    if (complete && !record.completed) {
        const double end = record.loops < 0 ? record.delay + record.duration : FullDuration(record);
        record.loops = std::max(record.loops, 1);
        Goto(index, end);
    }
    // The completion callback may have killed this tween already, and its slot may belong to
    // another one by now.
    if (Resolve(index, generation) != nullptr) {
        Free(index);
    }
}

int TweenSystem::KillTarget(ObjectHandle target, bool complete) {
    // Slots stay put while the list is walked; completion callbacks may start more tweens.
    const bool wasStepping = std::exchange(_stepping, true);
    int killed = 0;
    // The count is taken up front, so tweens that completion callbacks start on the same target
    // survive.
    const size_t count = _roots.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = _roots[i];
        if (index != NO_SLOT && _records[index].target == target) {
            Kill(index, complete);
            ++killed;
        }
    }
    _stepping = wasStepping;
    if (!_stepping) {
        CompactRoots();
    }
    return killed;
}

bool TweenSystem::HasTarget(ObjectHandle target) const {
    return std::any_of(_roots.begin(), _roots.end(),
                       [&](uint32_t index) { return index != NO_SLOT && _records[index].target == target; });
}

void TweenSystem::KillAll() {
    const bool wasStepping = std::exchange(_stepping, true);
    for (size_t i = 0; i < _roots.size(); ++i) {
        if (_roots[i] != NO_SLOT) {
            Free(_roots[i]);
        }
    }
    _stepping = wasStepping;
    if (!_stepping) {
        CompactRoots();
    }
}

// The delay counts once, not per loop: delay 1, duration 2 and 3 loops give 7.
double TweenSystem::FullDuration(const Record& record) const {
    if (record.loops < 0) {
        return std::numeric_limits<double>::infinity();
    }
    return record.delay + static_cast<double>(record.duration) * record.loops;
}

// Splits time after the delay into a loop index and a fraction. With duration 2 and 3 loops, time
// 5 gives pass 2 at 0.5; time 6 would be pass 3, so it is held at pass 2, fraction 1, done.
TweenSystem::Position TweenSystem::PositionAt(const Record& record, double localTime) const {
    Position position;
    const double duration = record.duration;
    // A zero duration cannot be divided by, so such a tween is done at once on its last pass, even
    // one that loops for ever.
    if (duration <= 0.0) {
        position.pass = std::max(record.loops, 1) - 1;
        position.fraction = 1.0;
        position.done = true;
        return position;
    }
    const double passes = std::max(localTime, 0.0) / duration;
    position.pass = static_cast<int>(std::floor(passes));
    position.fraction = passes - position.pass;
    if (record.loops >= 0 && position.pass >= record.loops) {
        position.pass = record.loops - 1;
        position.fraction = 1.0;
        position.done = true;
    }
    return position;
}

// With any loop type but Restart, odd passes run backwards: pass 0 forward, pass 1 back, pass 2
// forward.
bool TweenSystem::Forward(const Record& record, int pass) const {
    return record.loopType == LoopType::Restart || pass % 2 == 0;
}

void TweenSystem::Fire(uint32_t index, std::function<void()> Record::*callback) {
    // Moved out for the call: the callback may kill its own tween, which clears the slot.
    std::function<void()> call = std::move(_records[index].*callback);
    if (!call) {
        return;
    }
    const uint32_t generation = _records[index].generation;
    call();
    // The function goes back only if the same tween still lives and the callback did not set a new
    // one in its place.
    if (Resolve(index, generation) != nullptr && !(_records[index].*callback)) {
        _records[index].*callback = std::move(call);
    }
}

// Moves a record to an absolute time, counted from before its delay. Completion is marked before
// onComplete fires, so it fires once until Rewind clears the mark.
void TweenSystem::Goto(uint32_t index, double elapsed) {
    Record& record = _records[index];
    const uint32_t generation = record.generation;
    const double from = record.elapsed;
    record.elapsed = elapsed;
    // Callback records only store the time; StepChildren decides when they fire.
    if (record.kind == Kind::Callback) {
        return;
    }
    if (elapsed < record.delay && !record.started) {
        return;
    }
    const bool wasStarted = record.started;
    if (!record.started) {
        record.started = true;
        // The start value is read when the delay has passed, not at creation, so the tween begins
        // from wherever the value is by then. A tween with hasFrom set keeps its given start.
        if (record.kind == Kind::Tweener && record.get && !record.hasFrom) {
            record.start = record.get();
        }
    }
    const Position position = PositionAt(record, elapsed - record.delay);
    if (record.kind == Kind::Tweener) {
        ApplyTweener(index, position);
    } else {
        AdvanceSequence(index, from - record.delay, elapsed - record.delay, wasStarted);
    }
    if (Resolve(index, generation) == nullptr) {
        return;
    }
    if (position.done && !_records[index].completed) {
        _records[index].completed = true;
        Fire(index, &Record::onComplete);
    }
}

void TweenSystem::ApplyTweener(uint32_t index, const Position& position) {
    Record& record = _records[index];
    // A generation of 0 means no target was set. With a dead target neither the setter nor
    // onUpdate runs.
    if (record.target.generation != 0 && !Object::IsAlive(record.target)) {
        return;
    }
    // On a backward pass the fraction is mirrored before easing: 0.25 into pass 1 is eased as
    // 0.75.
    const double fraction = Forward(record, position.pass) ? position.fraction : 1.0 - position.fraction;
    const float progress = Easing::Evaluate(record.ease, static_cast<float>(fraction));
    if (record.set) {
        record.set(record.start + (record.end - record.start) * progress);
    }
    Fire(index, &Record::onUpdate);
}

// Splits a step into one stretch per loop it touches. With duration 2, going from 1.5 to 2.5 under
// Restart plays 1.5 to 2, rewinds, then plays 0 to 0.5; a loop type that turns back plays 1.5 to
// 2, then 2 to 1.5.
void TweenSystem::AdvanceSequence(uint32_t index, double from, double to, bool wasStarted) {
    const Record& record = _records[index];
    const double duration = record.duration;
    const Position before = wasStarted ? PositionAt(record, from) : Position{};
    const Position after = PositionAt(record, to);
    auto at = [&](int pass, double fraction) { return (Forward(record, pass) ? fraction : 1.0 - fraction) * duration; };
    int firstPass = before.pass;
    const bool jumped = after.pass - before.pass > MAX_PASSES_PER_STEP;
    if (jumped) {
        // Too many loops for one step: skip to the last few, setting the tweens to where that
        // loop starts without running the callbacks of the loops in between.
        firstPass = after.pass - MAX_PASSES_PER_STEP;
        if (Forward(record, firstPass)) {
            Rewind(index);
        } else {
            FinishChildren(index);
        }
    }
    for (int pass = firstPass; pass <= after.pass; ++pass) {
        const bool first = pass == firstPass;
        const double start = first && !jumped ? at(pass, before.fraction) : at(pass, 0.0);
        const double end = at(pass, pass == after.pass ? after.fraction : 1.0);
        if (!first && _records[index].loopType == LoopType::Restart) {
            Rewind(index);
        }
        // A step that continues a pass leaves out its start, since the previous step already fired
        // callbacks at that time. A first step or a new forward pass includes it, so callbacks at
        // time 0 run.
        const bool inclusiveStart = first && !jumped ? !wasStarted : Forward(_records[index], pass);
        StepChildren(index, start, end, inclusiveStart);
    }
}

// Puts children at their ends, for a skipped-to pass that runs backwards and so starts from there.
void TweenSystem::FinishChildren(uint32_t index) {
    for (size_t i = 0; i < _records[index].children.size(); ++i) {
        const uint32_t child = _records[index].children[i];
        if (_records[child].kind != Kind::Callback) {
            Goto(child, FullDuration(_records[child]));
        }
    }
}

void TweenSystem::StepChildren(uint32_t sequence, double from, double to, bool inclusiveStart) {
    const uint32_t generation = _records[sequence].generation;
    const bool forward = to >= from;
    for (size_t i = 0; i < _records[sequence].children.size(); ++i) {
        const uint32_t child = _records[sequence].children[i];
        Record& record = _records[child];
        const double time = record.insertTime;
        if (record.kind == Kind::Callback) {
            // Callbacks fire only while time runs forward; a backward pass skips them.
            const bool passed = forward && (inclusiveStart ? time >= from : time > from) && time <= to;
            if (passed) {
                Fire(child, &Record::onComplete);
            }
        } else if (std::max(from, to) >= time && std::min(from, to) <= time + FullDuration(record)) {
            // Only tweens whose span this step crosses move, so a later tween of the same value
            // never writes its start value over an earlier one that is playing.
            const double full = FullDuration(record);
            // A step past a child's end still lands exactly on it: a child at 1 lasting 2 gets 2
            // when the sequence reaches 3.4.
            double childTime = std::clamp(to - time, 0.0, full);
            // Start times are floats and the clock a double: a child that ends with its sequence
            // must still reach its own end.
            if (full - childTime < TIME_EPSILON) {
                childTime = full;
            }
            Goto(child, childTime);
        }
        // Any child's callback may have killed the whole sequence, so its child list cannot be
        // used without this check.
        if (Resolve(sequence, generation) == nullptr) {
            return;
        }
    }
}

void TweenSystem::Rewind(uint32_t index) {
    Record& record = _records[index];
    // Last child first, so that the first tween of a value sets it back to its own start.
    for (size_t i = record.children.size(); i > 0; --i) {
        const uint32_t child = _records[index].children[i - 1];
        Record& childRecord = _records[child];
        // Clearing the mark lets the child's onComplete fire again in the next loop. Its started
        // flag stays set, so the start value is not read again.
        childRecord.completed = false;
        if (childRecord.kind == Kind::Sequence) {
            Rewind(child);
        }
        if (childRecord.started && childRecord.kind == Kind::Tweener) {
            ApplyTweener(child, Position{});
        }
        childRecord.elapsed = 0.0;
    }
}

void TweenSystem::TweenStep() {
    const Time& time = _engine.GetTime();
    const double gameDelta = time.DeltaTime();
    const double realDelta = time.UnscaledDeltaTime();
    _stepping = true;
    // Tweens started by callbacks during the step first move in the next frame.
    const size_t count = _roots.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = _roots[i];
        if (index == NO_SLOT) {
            continue;
        }
        Record& record = _records[index];
        // A tween whose target has died is dropped without onComplete. The test comes before the
        // pause test, so paused tweens are dropped too.
        if (record.target.generation != 0 && !Object::IsAlive(record.target)) {
            Free(index);
            continue;
        }
        if (record.paused) {
            continue;
        }
        const uint32_t generation = record.generation;
        Goto(index, record.elapsed + (record.realTime ? realDelta : gameDelta));
        if (Resolve(index, generation) != nullptr && _records[index].completed) {
            Free(index);
        }
    }
    _stepping = false;
    CompactRoots();
}

// Closes the holes in place, keeping the order, and updates each rootSlot, which Free and Adopt
// use to find a record's entry. It must not run while _roots is being walked by index.
void TweenSystem::CompactRoots() {
    if (_vacantRoots == 0) {
        return;
    }
    size_t kept = 0;
    for (uint32_t index : _roots) {
        if (index != NO_SLOT) {
            _records[index].rootSlot = static_cast<uint32_t>(kept);
            _roots[kept++] = index;
        }
    }
    _roots.resize(kept);
    _vacantRoots = 0;
}

}  // namespace engine
