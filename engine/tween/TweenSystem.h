#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Engine;

// Runs every tween and sequence in the frame's tween step (after animation, before the camera
// rig and the late hooks): game-time tweens by the frame's scaled time, real-time ones by its
// unscaled time. Tweens are kept in a pool sized when the system is made; starting a tween in
// play reuses a slot (the pool grows, with a warning, only past its size). One per engine; it
// joins its engine's frame loop for its lifetime, and the Tween and Sequence constructors reach
// the running engine's.
class TweenSystem final : public EngineSystem {
public:
    static constexpr size_t DEFAULT_CAPACITY = 512;

    explicit TweenSystem(Engine& engine, size_t capacity = DEFAULT_CAPACITY);
    ~TweenSystem() override;

    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    void TweenStep() override;

    // Tweens and sequences not inside a sequence that are still running.
    size_t ActiveCount() const { return _roots.size() - _vacantRoots; }
    // Kills every tween.
    void KillAll();

private:
    friend class Tween;
    friend class Sequence;

    enum class Kind : uint8_t { Tweener, Sequence, Callback };

    struct Record {
        uint32_t generation = 1;
        bool alive = false;
        Kind kind = Kind::Tweener;
        bool paused = false;
        bool realTime = false;
        bool started = false;
        bool completed = false;
        bool hasFrom = false;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        float duration = 0.0f;
        float delay = 0.0f;
        double elapsed = 0.0;
        glm::vec4 start{0.0f};
        glm::vec4 end{0.0f};
        std::function<glm::vec4()> get;
        std::function<void(const glm::vec4&)> set;
        std::function<void()> onComplete;
        std::function<void()> onUpdate;
        ObjectHandle target;
        int32_t parent = -1;
        uint32_t rootSlot = UINT32_MAX;
        // Sequences: where the last tween added starts; children: where this one starts.
        float insertTime = 0.0f;
        std::vector<uint32_t> children;
    };

    // Where a tween's own time falls: which loop, and how far through it.
    struct Position {
        int pass = 0;
        double fraction = 0.0;
        bool done = false;
    };

    uint32_t Allocate(Kind kind);
    void Free(uint32_t index);
    Record* Resolve(uint32_t index, uint32_t generation);
    const Record* Resolve(uint32_t index, uint32_t generation) const;
    Tween HandleOf(uint32_t index) { return Tween(this, index, _records[index].generation); }

    Tween CreateTweener(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                        const glm::vec4& end, float duration);
    Sequence CreateSequence();
    bool Adopt(uint32_t sequence, const Tween& tween, float time);
    uint32_t AddCallback(uint32_t sequence, float time, std::function<void()> callback);
    void Kill(uint32_t index, bool complete);
    int KillTarget(ObjectHandle target, bool complete);
    bool HasTarget(ObjectHandle target) const;

    double FullDuration(const Record& record) const;
    Position PositionAt(const Record& record, double localTime) const;
    bool Forward(const Record& record, int pass) const;
    void Goto(uint32_t index, double elapsed);
    void ApplyTweener(uint32_t index, const Position& position);
    void AdvanceSequence(uint32_t index, double from, double to, bool wasStarted);
    void StepChildren(uint32_t sequence, double from, double to, bool inclusiveStart);
    void Rewind(uint32_t index);
    void FinishChildren(uint32_t index);
    void Fire(uint32_t index, std::function<void()> Record::*callback);
    void CompactRoots();

    Engine& _engine;
    // A deque keeps records in place while callbacks create more tweens mid-update.
    std::deque<Record> _records;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _roots;
    size_t _vacantRoots = 0;
    size_t _capacity;
    bool _warnedGrowth = false;
    bool _stepping = false;
};

}  // namespace engine
