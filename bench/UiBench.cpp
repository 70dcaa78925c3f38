// Frame cost of the user interface: layout and draw-list building for a HUD of about a hundred
// widgets, against writing the same quads straight into a draw list; hit testing; heap
// allocations per frame in steady play.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"


namespace {

using namespace engine;

// At ten graphics a panel (background, four icons, bar, two labels, button image and its label)
// this gives 100 graphics. The positions below are laid out for ten panels, so a larger count
// would run on down the screen.
constexpr int PANELS = 10;

// Ten panels, each a background, four icons, a bar, two labels and a button with a label:
// a hundred graphics under canvas groups, as the game's HUD and screens have.
class Hud {
public:
    // Builds the whole tree and one draw list up front, so that the benchmarks' timed loops begin
    // after the first layout.
    Hud() {
        Canvas::SetScreenSize({1080, 1920});
        // Frames are measured as drawn frames, whose render step builds the draw list.
        ui.SetDrawListWanted(true);
        GameObject& root = Make("Canvas", nullptr);
        root.AddComponent<Canvas>();
        for (int p = 0; p < PANELS; ++p) {
            // Centres run from 900 down to 900 - 9 * 190 = -810. A step of 190 for panels 180 tall
            // leaves a gap of 10 between neighbours.
            RectTransform& panel = Rect("Panel", root.GetTransform(), {0, 900.0f - p * 190.0f}, {1000, 180});
            panel.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.9f);
            Graphic(panel, {0, 0}, {1000, 180}).SetSprite(&_sprite);
            for (int i = 0; i < 4; ++i) {
                // Icon centres fall at -420, -330, -240 and -150, so icons 80 wide stand 10 apart.
                Image& icon = Graphic(panel, {-420.0f + i * 90.0f, 30}, {80, 80});
                icon.SetSprite(&_sprite);
                // Plain pointers are kept for Animate. They stay usable because nothing here
                // destroys a widget once it is made.
                _moving.push_back(icon.GetRectTransform());
            }
            Image& bar = Graphic(panel, {100, -40}, {400, 30});
            bar.SetImageType(ImageType::Filled);
            _bars.push_back(&bar);
            Label(panel, {250, 40}, "LEVEL 12");
            Label(panel, {250, -10}, "1250");
            Image& buttonImage = Graphic(panel, {420, 0}, {140, 120});
            buttonImage.GetGameObject().AddComponent<Button>();
            // The label hangs under the button's own rectangle, not the panel's, so {0, 0} is
            // relative to the button.
            Label(*buttonImage.GetRectTransform(), {0, 0}, "GO");
        }
        ui.BuildDrawList();
    }

    // What a frame of play changes: icons bob, bars fill.
    void Animate(int frame) {
        // Runs from 0 to 59/60 and wraps to 0 at each multiple of 60. Frame 90 gives 0.5: icons at
        // height 35 and bars half full.
        const float phase = static_cast<float>(frame % 60) / 60.0f;
        for (RectTransform* icon : _moving) {
            // Keeps each icon's own x, which tells the four in a row apart, and starts from the
            // same height of 30 that the constructor gave them.
            icon->SetAnchoredPosition({icon->AnchoredPosition().x, 30 + 10 * phase});
        }
        for (Image* bar : _bars) {
            bar->SetFillAmount(phase);
        }
    }

    // Must be declared before ui, which is constructed from it. Both are public because the
    // benchmarks drive them directly.
    Engine engine;
    UiSystem ui{engine};

private:
    GameObject& Make(const char* name, Transform* parent) {
        return engine.Scenes().ActiveScene().CreateGameObject(name, parent);
    }

    RectTransform& Rect(const char* name, Transform& parent, glm::vec2 position, glm::vec2 size) {
        RectTransform& rect = Make(name, &parent).AddComponent<RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    Image& Graphic(RectTransform& parent, glm::vec2 position, glm::vec2 size) {
        return Rect("Image", parent.GetTransform(), position, size).GetGameObject().AddComponent<Image>();
    }

    void Label(RectTransform& parent, glm::vec2 position, const char* text) {
        Text& label = Rect("Text", parent.GetTransform(), position, {300, 50}).GetGameObject().AddComponent<Text>();
        label.SetFontSize(40);
        label.SetAlignment(TextAnchor::MiddleCenter);
        label.SetText(text);
    }

    engine::Sprite _sprite{std::make_shared<UiTexture>(8, 8)};
    std::vector<RectTransform*> _moving;
    std::vector<Image*> _bars;
};

void BM_HudLayoutAndDrawList(benchmark::State& state) {
    Hud hud;
    int frame = 0;
    size_t quads = 0;
    for (auto _ : state) {
        // Changes the widgets before each build, so that an iteration has new positions and fill
        // amounts to lay out.
        hud.Animate(++frame);
        quads = hud.ui.BuildDrawList().QuadCount();
        benchmark::DoNotOptimize(quads);
    }
    // main looks these two counters up by name for its summary line. The quad count is that of the
    // last iteration.
    state.counters["graphics"] = static_cast<double>(hud.ui.Elements().size());
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_HudLayoutAndDrawList);

// The floor: the same quads written straight from matrices and rectangles kept ready.
void BM_RawQuadsOfTheSameHud(benchmark::State& state) {
    Hud hud;
    const UiDrawList& reference = hud.ui.BuildDrawList();
    struct Ready {
        glm::mat4 toWorld;
        glm::vec2 min;
        glm::vec2 max;
        const UiTexture* texture;
    };
    std::vector<Ready> ready;
    for (size_t quad = 0; quad < reference.QuadCount(); ++quad) {
        const auto& v = reference.vertices;
        // A quad takes four consecutive vertices, and its first and third are opposite corners:
        // quad 3 is read from vertices 12 and 14. The positions come from a finished draw list, so
        // an identity matrix leaves them where they are.
        ready.push_back(Ready{glm::mat4(1.0f), glm::vec2(v[quad * 4].position), glm::vec2(v[quad * 4 + 2].position),
                              nullptr});
    }
    UiDrawList list;
    // Space is set aside before the timed loop, so that growing the arrays is not part of the
    // floor being measured.
    list.vertices.reserve(reference.vertices.size());
    list.batches.reserve(reference.batches.size() + 1);
    for (auto _ : state) {
        // Without this the list would gain another HUD's worth of quads on each iteration.
        list.Clear();
        for (const Ready& quad : ready) {
            list.AddQuad(quad.texture, quad.toWorld, quad.min, quad.max, {0, 0}, {1, 1}, Color::White(), false);
        }
        benchmark::DoNotOptimize(list.vertices.data());
    }
}
BENCHMARK(BM_RawQuadsOfTheSameHud);

void BM_HudHitTest(benchmark::State& state) {
    Hud hud;
    // Done once outside the loop. Nothing moves afterwards, so the loop times the hit test by
    // itself.
    hud.ui.Refresh();
    int i = 0;
    for (auto _ : state) {
        // Scatters points over the 1080 by 1920 screen in a repeatable order: i = 12 gives (1164 %
        // 1080, 2316 % 1920) = (84, 396). Neither multiplier shares a factor with its screen size,
        // so each coordinate passes through all its whole values before repeating.
        const glm::vec2 point(static_cast<float>(i * 97 % 1080), static_cast<float>(i * 193 % 1920));
        benchmark::DoNotOptimize(hud.ui.HitTest(point));
        ++i;
    }
}
BENCHMARK(BM_HudHitTest);

// Whole engine frames with the HUD animating and a tap every tenth frame.
void BM_AllocationsPerHudFrame(benchmark::State& state) {
    Hud hud;
    PointerEventQueue pointers;
    hud.ui.Events().SetPointerSource(&pointers);
    int frame = 0;
    const auto step = [&] {
        hud.Animate(++frame);
        if (frame % 10 == 0) {
            // The screen's centre (540, 960) plus the first panel's offset (0, 900) and its
            // button's (420, 0). Down and Up are queued together, so a single tick receives the
            // whole tap.
            pointers.Push(PointerEvent::Type::Down, {540 + 420, 960 + 900}, 0);
            pointers.Push(PointerEvent::Type::Up, {540 + 420, 960 + 900}, 0);
        }
        hud.engine.Tick();
    };
    // Two full animation cycles and twelve taps run uncounted, so that first-use allocations do
    // not weigh on the steady figure.
    for (int warm = 0; warm < 120; ++warm) {
        step();
    }
    uint64_t allocations = 0;
    uint64_t frames = 0;
    for (auto _ : state) {
        // The counter is read immediately around the step, which keeps allocations made elsewhere
        // in the loop out of the sum.
        const uint64_t before = bench::AllocationCount();
        step();
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_AllocationsPerHudFrame);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunAndSummarise(argc, argv, [](const bench::RecordingReporter& results) {
        const double ours = results.Nanoseconds("BM_HudLayoutAndDrawList");
        const double raw = results.Nanoseconds("BM_RawQuadsOfTheSameHud");
        // A time that is not above zero is taken as no result. The ratio needs both benchmarks, so
        // the line is left out if either is missing.
        if (ours > 0 && raw > 0) {
            std::printf("HUD of %.0f graphics (%.0f quads): %.1f us per frame for layout and draw list; "
                        "raw quad writing %.1f us; ratio %.1f\n",
                        results.Counter("BM_HudLayoutAndDrawList", "graphics"),
                        results.Counter("BM_HudLayoutAndDrawList", "quads"), ours / 1e3, raw / 1e3, ours / raw);
        }
        const double hit = results.Nanoseconds("BM_HudHitTest");
        if (hit > 0) {
            std::printf("hit test over the HUD: %.2f us per pointer\n", hit / 1e3);
        }
        const double allocations = results.Counter("BM_AllocationsPerHudFrame", "allocations_per_frame");
        // Zero is the target and has to be printed, hence >= here where the times above use >.
        if (allocations >= 0) {
            std::printf("heap allocations per frame with the HUD animating and tapped: %.3f (target 0)\n", allocations);
        }
    });
}
