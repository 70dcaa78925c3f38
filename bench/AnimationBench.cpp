// Frame cost of animation and tweening: 30 characters on 20-bone rigs, 500 running tweens,
// each against the same raw work done by hand, and heap allocations per frame in steady play.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "bench/BenchSupport.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObjects.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"


namespace {

using namespace engine;

constexpr int CHARACTERS = 30;
constexpr int BONES = 20;
constexpr int TWEENS = 500;

// Spells out the bone's whole chain of ancestors from the character's root, so bone 2 gives
// "b0/b1/b2". The names and nesting must match the objects Crowd creates, because the clips'
// curves and the Find calls of RawPoses both use these paths.
std::string BonePath(int bone) {
    std::string path;
    for (int i = 0; i <= bone; ++i) {
        if (i > 0) {
            path += '/';
        }
        path += 'b';
        path += std::to_string(i);
    }
    return path;
}

// A looping clip that turns every bone of the chain, with 5 keys a curve and two events.
std::shared_ptr<AnimationClip> MakeClip(const char* name, float amplitude) {
    auto clip = std::make_shared<AnimationClip>(name, 1.0f, true);
    for (int bone = 0; bone < BONES; ++bone) {
        const std::string path = BonePath(bone);
        // The keys fall at 0, 0.25, 0.5, 0.75 and 1 s with alternating sign: an amplitude of 30
        // gives +30, -30, +30, -30, +30 degrees. The last key equals the first, so the loop closes
        // without a jump.
        for (int key = 0; key <= 4; ++key) {
            const float angle = glm::radians(amplitude * static_cast<float>(key % 2 == 0 ? 1 : -1));
            clip->AddRotationKey(path, key * 0.25f, glm::angleAxis(angle, glm::vec3(1.0f, 0.0f, 0.0f)));
        }
    }
    // The event name must be the one Crowd registers its handler under.
    clip->AddEvent({0.25f, "Step", "", 0.0f, 0});
    clip->AddEvent({0.75f, "Step", "", 0.0f, 1});
    return clip;
}

// Both transitions hang on the one bool, so flipping it starts a crossfade in one direction or the
// other. The 0.2 s length and the two clips' amplitudes are repeated in RawPoses and must change
// together with it, or the two sides no longer do the same work.
std::shared_ptr<AnimatorController> MakeController() {
    auto controller = std::make_shared<AnimatorController>("bench");
    controller->AddBool("Walk");
    const int base = controller->AddLayer("Base Layer");
    controller->AddState(base, "Idle", MakeClip("idle", 5.0f));
    controller->AddState(base, "Walk", MakeClip("walk", 30.0f));
    controller->AddTransition(base, "Idle", "Walk", 0.2f).When(AnimatorCondition::If("Walk"));
    controller->AddTransition(base, "Walk", "Idle", 0.2f).When(AnimatorCondition::IfNot("Walk"));
    return controller;
}

// Receives the clips' events. The handler only counts, so what it adds to a frame is nearly all
// event delivery.
class Stepper : public Component {
    QUIVER_COMPONENT(Stepper)

public:
    int steps = 0;
    void Step(int) { ++steps; }
};

// The engine is declared first because the animation system is built on it, and members are
// destroyed in reverse order, so the system goes before its engine does.
struct Crowd {
    Engine engine;
    AnimationSystem animation{engine};
    std::vector<Animator*> animators;

    Crowd() {
        const auto controller = MakeController();
        for (int c = 0; c < CHARACTERS; ++c) {
            GameObject& root = CreateGameObject("character");
            Transform* parent = &root.GetTransform();
            for (int bone = 0; bone < BONES; ++bone) {
                std::string name = "b";
                name += std::to_string(bone);
                // The new bone becomes the parent of the next one, which makes a single chain 20
                // deep rather than 20 children of the root.
                parent = &CreateGameObject(std::move(name), parent).GetTransform();
                parent->SetLocalPosition({0.0f, 0.1f, 0.0f});
            }
            Stepper& stepper = root.AddComponent<Stepper>();
            Animator& animator = root.AddComponent<Animator>();
            animator.SetController(controller);
            animator.AddEventHandler("Step", &stepper, &Stepper::Step);
            animators.push_back(&animator);
        }
        // One tick here keeps the objects' first frame out of the loops that are timed later.
        engine.Tick();
    }
};

// Every 30 frames half the crowd starts or stops walking, so crossfades run all the time.
void Drive(Crowd& crowd, int64_t frame) {
    // The character's index shifts the phase: at frame 30 the sum is 1 + i, so character 0 stops
    // and character 1 starts, and at frame 60 they swap back. Callers must pass consecutive
    // frames, since a skipped multiple of 30 would lose a switch.
    if (frame % 30 == 0) {
        for (size_t i = 0; i < crowd.animators.size(); ++i) {
            crowd.animators[i]->SetBool("Walk", ((frame / 30) + static_cast<int64_t>(i)) % 2 == 0);
        }
    }
}

void BM_AnimatorFrame(benchmark::State& state) {
    Crowd crowd;
    int64_t frame = 0;
    // 120 frames hold the switches at 0, 30, 60 and 90, so every character has faded in both
    // directions before allocations are counted.
    for (int i = 0; i < 120; ++i) {
        Drive(crowd, frame++);
        crowd.engine.Tick();
    }
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        Drive(crowd, frame++);
        crowd.engine.Tick();
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_AnimatorFrame)->Unit(benchmark::kMicrosecond);

// The cost of a tick with nothing added to the engine. The summary subtracts it from the animator
// and tween frames, to leave what those systems add.
void BM_EmptyFrame(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) {
        engine.Tick();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// The least the same poses cost, by hand: each character samples its one clip, and both clips
// blended only while it crossfades (0.2 s after each switch of Drive, 40 % of the frames), as
// the animators do; then writes every bone.
struct RawPoses {
    // Looks the bones up once, so that the search is not part of the timed frame. They lie
    // character after character: index 45 is bone 5 of character 2. The pointers belong to the
    // crowd, which must outlive this object.
    explicit RawPoses(Crowd& crowd) {
        for (Animator* animator : crowd.animators) {
            for (int bone = 0; bone < BONES; ++bone) {
                bones.push_back(animator->GetTransform().Find(BonePath(bone)));
            }
        }
    }
    void Frame() {
        const int64_t frame = frames++;
        const float time = static_cast<float>(frame) / 60.0f;
        // One clip time serves both clips, as MakeClip gives them the same length and looping.
        const float clipTime = idle->ClipTime(time);
        // Frames since the last switch, which comes every 30 frames.
        const float sinceSwitch = static_cast<float>(frame % 30) / 60.0f;
        // Six frames after a switch this is 0.1 / 0.2 = 0.5. From the twelfth frame on it is 1,
        // and the second sample below is skipped.
        const float fade = std::min(1.0f, sinceSwitch / 0.2f);
        for (size_t i = 0; i < bones.size(); ++i) {
            const size_t character = i / BONES;
            // The same rule as in Drive, so that equal frame numbers give equal states.
            const bool walking = ((frame / 30) + static_cast<int64_t>(character)) % 2 == 0;
            const AnimationClip& to = walking ? *walk : *idle;
            BonePose pose;
            // Passes the bone's number as the curve's index, which relies on MakeClip adding the
            // bones in order from 0.
            to.Sample(i % BONES, clipTime, pose);
            if (fade < 1.0f) {
                const AnimationClip& from = walking ? *idle : *walk;
                BonePose previous;
                from.Sample(i % BONES, clipTime, previous);
                // Blending the rotation is enough, because the clips have no other keys.
                pose.rotation = glm::slerp(previous.rotation, pose.rotation, fade);
            }
            bones[i]->SetLocalRotation(pose.rotation);
        }
        // Makes the compiler treat the written poses as observed, so it cannot drop the work.
        benchmark::ClobberMemory();
    }

    std::shared_ptr<AnimationClip> idle = MakeClip("idle", 5.0f);
    std::shared_ptr<AnimationClip> walk = MakeClip("walk", 30.0f);
    std::vector<Transform*> bones;
    int64_t frames = 0;
};

void BM_RawPoseSampling(benchmark::State& state) {
    Crowd crowd;
    RawPoses raw(crowd);
    for (auto _ : state) {
        raw.Frame();
    }
}
BENCHMARK(BM_RawPoseSampling)->Unit(benchmark::kMicrosecond);

// The animators' frame (a whole engine tick) against the raw poses, in alternating blocks.
void BM_PairedAnimatorFrame(benchmark::State& state) {
    Crowd crowd;
    RawPoses raw(crowd);
    int64_t frame = 0;
    // Warming up for 120 frames also keeps the two sides in step: the pattern repeats every 60
    // frames, so the raw side, starting at 0, is in the same phase. Each block of 60 frames then
    // holds one full cycle for both.
    for (int i = 0; i < 120; ++i) {
        Drive(crowd, frame++);
        crowd.engine.Tick();
    }
    for (auto _ : state) {
        bench::ReportPaired(state, bench::MeasurePaired(
                                       41, 60,
                                       [&] {
                                           Drive(crowd, frame++);
                                           crowd.engine.Tick();
                                       },
                                       [&raw] { raw.Frame(); }));
    }
}
// The single iteration already covers 41 pairs of 60-frame blocks. Fixing the count also adds
// "/iterations:1" to the benchmark's name, which the lookup in main has to include.
BENCHMARK(BM_PairedAnimatorFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

struct Tweened {
    Engine engine;
    TweenSystem tweens{engine};
    // Must keep its size once the tweens exist, since their getters and setters hold pointers to
    // its elements.
    std::vector<float> values = std::vector<float>(TWEENS, 0.0f);

    Tweened() {
        for (int i = 0; i < TWEENS; ++i) {
            float* value = &values[static_cast<size_t>(i)];
            // Durations run from 0.5 s to 0.999 s, so the tweens do not all turn round on the same
            // frame. The eases are taken in rotation up to and including InOutBounce, and the
            // endless loops keep the tweens from finishing during the measurement.
            Tween::To<float>([value] { return *value; }, [value](float v) { *value = v; }, 1.0f,
                             0.5f + 0.001f * static_cast<float>(i))
                .SetEase(static_cast<Ease>(i % (static_cast<int>(Ease::InOutBounce) + 1)))
                .SetLoops(-1, LoopType::Yoyo)
                .SetRealTime(i % 2 == 0);
        }
        engine.Tick();
    }
};

void BM_TweenFrame(benchmark::State& state) {
    Tweened tweened;
    // These ticks come before the allocation count is read, so what the first updates allocate is
    // left out.
    for (int i = 0; i < 60; ++i) {
        tweened.engine.Tick();
    }
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        tweened.engine.Tick();
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    state.counters["tweens"] = static_cast<double>(tweened.tweens.ActiveCount());
}
BENCHMARK(BM_TweenFrame)->Unit(benchmark::kMicrosecond);

// The same easing and writes as a plain loop.
void BM_RawEasingLoop(benchmark::State& state) {
    std::vector<float> values(TWEENS, 0.0f);
    double time = 0.0;
    for (auto _ : state) {
        time += 1.0 / 60.0;
        for (int i = 0; i < TWEENS; ++i) {
            const double duration = 0.5 + 0.001 * i;
            const double passes = time / duration;
            const auto pass = static_cast<int64_t>(passes);
            double fraction = passes - static_cast<double>(pass);
            // Odd passes run backwards, as the yoyo loops do. With a duration of 0.5 s, a time of
            // 0.6 s is 1.2 passes: pass 1 with fraction 0.2, which becomes 0.8.
            fraction = pass % 2 == 0 ? fraction : 1.0 - fraction;
            const Ease ease = static_cast<Ease>(i % (static_cast<int>(Ease::InOutBounce) + 1));
            values[static_cast<size_t>(i)] = Easing::Evaluate(ease, static_cast<float>(fraction));
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RawEasingLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    return bench::RunAndSummarise(argc, argv, [](const bench::RecordingReporter& results) {
        const double animator = results.Nanoseconds("BM_AnimatorFrame");
        const double empty = results.Nanoseconds("BM_EmptyFrame");
        const double raw = results.Nanoseconds("BM_RawPoseSampling");
        // A benchmark left out by a filter reports -1, so its line is skipped instead of showing a
        // meaningless ratio.
        if (animator > 0 && empty > 0 && raw > 0) {
            std::printf("animation: %.1f us a frame for %d characters of %d bones (raw sampling %.1f us, ratio %.2f), "
                        "%.2f allocations a frame\n",
                        (animator - empty) / 1000.0, CHARACTERS, BONES, raw / 1000.0, (animator - empty) / raw,
                        results.Counter("BM_AnimatorFrame", "allocations_per_frame"));
        }
        bench::PrintPaired(results, "BM_PairedAnimatorFrame/iterations:1",
                           "animation frame (a whole tick), 30 characters, paired");
        const double tween = results.Nanoseconds("BM_TweenFrame");
        const double rawTween = results.Nanoseconds("BM_RawEasingLoop");
        if (tween > 0 && empty > 0 && rawTween > 0) {
            std::printf("tweens: %.1f us a frame for %d tweens (raw easing loop %.1f us, ratio %.2f), "
                        "%.2f allocations a frame\n",
                        (tween - empty) / 1000.0, TWEENS, rawTween / 1000.0, (tween - empty) / rawTween,
                        results.Counter("BM_TweenFrame", "allocations_per_frame"));
        }
    });
}
