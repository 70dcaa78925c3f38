/*
 * Feeds pointer events to a UI and checks the whole path they take: the hit test picks the
 * top-most graphic, the event climbs from there to a handler, and clicks, selection and button
 * tints follow. Events are queued first and take effect when the UI step runs, either directly or
 * as part of an engine Tick. Screen points are written around the centre (540, 960), and the
 * positions given to the widgets are offsets from it with y pointing up. Expected hits can
 * therefore be worked out from centre, offset and half the size.
 */
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObjects.h"
#include <nlohmann/json.hpp>

#include "engine/core/Trace.h"
#include "engine/ui/UiSystem.h"

#include "tests/engine/ui/UiFixture.h"

namespace engine::test {
namespace {

using Type = PointerEvent::Type;

// Records pointer notifications as "name.Down", "name.Up", "name.Click".
class PointerRecorder : public Component, public IPointerDownHandler, public IPointerUpHandler,
                        public IPointerClickHandler {
    QUIVER_COMPONENT(PointerRecorder)

public:
    // Borrowed from the test. It has to be set before the first pointer event, because Record
    // writes through it.
    std::vector<std::string>* log = nullptr;

    void OnPointerDown(const PointerEventData& data) override { Record("Down", data); }
    void OnPointerUp(const PointerEventData& data) override { Record("Up", data); }
    void OnPointerClick(const PointerEventData& data) override { Record("Click", data); }

private:
    void Record(const char* what, const PointerEventData& data) {
        (void)data;
        log->push_back(Name() + "." + what);
    }
};

// Only pointer-down, like a catcher that closes a panel on any touch.
class DownCatcher : public Component, public IPointerDownHandler {
    QUIVER_COMPONENT(DownCatcher)

public:
    int downs = 0;
    // The object that was struck, which can be a child of the one holding this component: a press
    // on Art leaves Art here, not Panel.
    GameObject* lastHit = nullptr;
    void OnPointerDown(const PointerEventData& data) override {
        ++downs;
        lastHit = data.hit;
    }
};

class EventSystemTest : public UiFixture {
protected:
    // Counts the clicks of a button.
    static int* CountClicks(Button& button, std::deque<int>& counters) {
        // A deque keeps its elements in place when it grows at the end, so counters handed out
        // earlier stay valid. A vector could move them and leave the click lambdas with dangling
        // pointers.
        counters.push_back(0);
        int* counter = &counters.back();
        button.OnClick.Subscribe(nullptr, [counter] { ++*counter; });
        return counter;
    }

    // Gives the struck object rather than its graphic, so tests compare objects; null means that
    // nothing was hit.
    GameObject* HitAt(glm::vec2 point) {
        Graphic* graphic = ui.Raycast(point);
        return graphic != nullptr ? &graphic->GetGameObject() : nullptr;
    }
};

TEST_F(EventSystemTest, HitTestingFindsTheTopMostGraphic) {
    Canvas& low = MakeCanvas("Low", 0);
    Canvas& high = MakeCanvas("High", 5);
    // Back spans x 340 to 740 and y 760 to 1160. Front is shifted to x 440 to 840, Child covers
    // 515 to 565 around the centre, and Overlay covers x 340 to 440 and y 910 to 1010.
    Image& back = MakeImage("Back", low, {0, 0}, {400, 400});
    Image& front = MakeImage("Front", low, {100, 0}, {400, 400});  // later sibling: drawn over Back
    Image& child = MakeImage("Child", back, {0, 0}, {50, 50});  // child of Back: over Back, under Front
    Image& overlay = MakeImage("Overlay", high, {-150, 0}, {100, 100});  // higher canvas: over all

    // The point (390, 1110) lies left of Front and above Overlay, so only Back is there.
    EXPECT_EQ(HitAt({540 - 150, 960 + 150}), &back.GetGameObject());
    // At x = 790 Back has already ended, at 740.
    EXPECT_EQ(HitAt({540 + 250, 960}), &front.GetGameObject());
    EXPECT_EQ(HitAt({540 - 150, 960}), &overlay.GetGameObject());
    EXPECT_EQ(HitAt({10, 10}), nullptr);
    (void)child;
    // Back, Front and Child all cover the centre. Child goes with its parent in the draw order, so
    // Front beats it even though Child is nested deeper.
    EXPECT_EQ(HitAt({540, 960}), &front.GetGameObject());

    // Sibling order is draw order: moving Back last brings it (and its child) to the front.
    back.GetTransform().SetSiblingIndex(1);
    EXPECT_EQ(HitAt({540, 960}), &child.GetGameObject());
    // At x = 600 the point is outside Child, but Back and Front still overlap, so this shows Back
    // itself on top.
    EXPECT_EQ(HitAt({540 + 60, 960}), &back.GetGameObject());

    // Sorting order decides between canvases; equal orders go by the order they were enabled.
    high.SetSortingOrder(-1);
    EXPECT_EQ(HitAt({540 - 150, 960}), &back.GetGameObject());
    high.SetSortingOrder(0);
    // Both orders are 0 again and High was made after Low, so High wins the tie.
    EXPECT_EQ(HitAt({540 - 150, 960}), &overlay.GetGameObject());
}

TEST_F(EventSystemTest, GraphicsThatDoNotCatchPointersLetThemThrough) {
    Canvas& canvas = MakeCanvas("Canvas");
    Image& back = MakeImage("Back", canvas, {0, 0}, {400, 400});
    Image& front = MakeImage("Front", canvas, {0, 0}, {400, 400});
    const glm::vec2 centre(540, 960);

    // Each change to Front is undone before the next one, so a failed check points at a single
    // cause. Back stays beneath to show where the pointer goes instead.
    front.SetRaycastTarget(false);
    EXPECT_EQ(HitAt(centre), &back.GetGameObject()) << "not a raycast target";
    front.SetRaycastTarget(true);
    front.SetEnabled(false);
    EXPECT_EQ(HitAt(centre), &back.GetGameObject()) << "disabled image";
    front.SetEnabled(true);
    front.GetGameObject().SetActive(false);
    EXPECT_EQ(HitAt(centre), &back.GetGameObject()) << "inactive object";
    front.GetGameObject().SetActive(true);
    front.SetAlpha(0.0f);
    EXPECT_EQ(HitAt(centre), &front.GetGameObject()) << "an invisible image still catches pointers";
    // Takes both images out at once, so this time nothing is left underneath.
    canvas.SetEnabled(false);
    EXPECT_EQ(HitAt(centre), nullptr) << "disabled canvas";
}

TEST_F(EventSystemTest, CanvasGroupsBlockRaycastsAndInteraction) {
    Canvas& canvas = MakeCanvas("Canvas");
    Button& under = MakeButton("Under", canvas, {0, 0}, {400, 400});
    RectTransform& panel = MakeRect("Panel", canvas, {0, 0}, {400, 400});
    // The group sits above Over but not above Under. The panel has no graphic of its own, so
    // whatever blocks a tap here is Over.
    CanvasGroup& group = panel.GetGameObject().AddComponent<CanvasGroup>();
    Button& over = MakeButton("Over", panel, {0, 0}, {200, 200});
    std::deque<int> counters;
    int* underClicks = CountClicks(under, counters);
    int* overClicks = CountClicks(over, counters);
    const glm::vec2 centre(540, 960);

    Tap(centre);
    EXPECT_EQ(*overClicks, 1);
    EXPECT_EQ(*underClicks, 0);

    // Not interactable but still blocking: the tap lands on Over, which refuses it.
    group.SetInteractable(false);
    // Over's own setting was not touched; the answer comes from the group on its parent.
    EXPECT_FALSE(over.IsInteractable());
    Tap(centre);
    EXPECT_EQ(*overClicks, 1);
    EXPECT_EQ(*underClicks, 0);
    // The first tap had selected Over, so the refused press also clears what was selected.
    EXPECT_EQ(Selected(), nullptr) << "a refused press selects nothing";

    // No longer blocking: the tap goes through to the button beneath.
    group.SetBlocksRaycasts(false);
    // The group is still not interactable. Blocking is a separate switch, and turning it off takes
    // Over out of the hit test, so Under gets the tap.
    Tap(centre);
    EXPECT_EQ(*overClicks, 1);
    EXPECT_EQ(*underClicks, 1);

    // A nested group that ignores its parents takes input again.
    RectTransform& inner = MakeRect("Inner", panel, {0, 0}, {100, 100});
    CanvasGroup& innerGroup = inner.GetGameObject().AddComponent<CanvasGroup>();
    // Lifts both settings of the outer group at once: Deep can be pressed, and it blocks the tap
    // from reaching Under.
    innerGroup.SetIgnoreParentGroups(true);
    Button& deep = MakeButton("Deep", inner, {0, 0}, {100, 100});
    int* deepClicks = CountClicks(deep, counters);
    EXPECT_TRUE(deep.IsInteractable());
    Tap(centre);
    EXPECT_EQ(*deepClicks, 1);
    // Still 1 from the tap before, so Deep did not let this one through.
    EXPECT_EQ(*underClicks, 1);
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOverTheSameButton) {
    Canvas& canvas = MakeCanvas("Canvas");
    Button& a = MakeButton("A", canvas, {-200, 0}, {200, 200});
    Button& b = MakeButton("B", canvas, {200, 0}, {200, 200});
    // Covers x 290 to 390 and y 935 to 985, so the point onA lands on this child and not on A's
    // own image.
    Image& label = MakeImage("Label", a, {0, 0}, {100, 50});  // a child graphic of A
    (void)label;
    std::deque<int> counters;
    int* aClicks = CountClicks(a, counters);
    int* bClicks = CountClicks(b, counters);
    const glm::vec2 onA(340, 960);
    const glm::vec2 onB(740, 960);
    const glm::vec2 nowhere(540, 200);

    struct Case {
        const char* what;
        std::vector<PointerEvent> events;
        int a;
        int b;
    };
    // The order matters, because pointer state carries over: the third case leaves finger 0
    // pressed and the fourth only releases it. In the second case the release at (300, 900) hits A
    // beside its label, so press and release strike different graphics of the same button.
    const std::vector<Case> cases = {
        {"down and up on A", {{Type::Down, 0, onA}, {Type::Up, 0, onA}}, 1, 0},
        {"down on A's label, up on A", {{Type::Down, 0, {340, 960}}, {Type::Up, 0, {300, 900}}}, 1, 0},
        {"down on A, nothing happens until up", {{Type::Down, 0, onA}}, 0, 0},
        {"then up on A", {{Type::Up, 0, onA}}, 1, 0},
        {"down on A, up on B", {{Type::Down, 0, onA}, {Type::Up, 0, onB}}, 0, 0},
        {"down on A, up on nothing", {{Type::Down, 0, onA}, {Type::Up, 0, nowhere}}, 0, 0},
        {"down on A, away and back, up on A",
         {{Type::Down, 0, onA}, {Type::Move, 0, nowhere}, {Type::Move, 0, onA}, {Type::Up, 0, onA}}, 1, 0},
        {"down on nothing, up on A", {{Type::Down, 0, nowhere}, {Type::Up, 0, onA}}, 0, 0},
        {"down on A, cancelled over A", {{Type::Down, 0, onA}, {Type::Cancel, 0, onA}}, 0, 0},
        {"two fingers, each on its own button",
         {{Type::Down, 0, onA}, {Type::Down, 1, onB}, {Type::Up, 1, onB}, {Type::Up, 0, onA}}, 1, 1},
        {"two fingers crossing over", {{Type::Down, 0, onA}, {Type::Down, 1, onB}, {Type::Up, 0, onB}, {Type::Up, 1, onA}},
         0, 0},
    };
    // The counters restart for each case, so the expected numbers stand for that case alone and
    // not for a running total.
    for (const Case& c : cases) {
        *aClicks = 0;
        *bClicks = 0;
        for (const PointerEvent& event : c.events) {
            pointers.Push(event);
        }
        // Handles all the events of a case in one step, so a press and its release count even when
        // they arrive in the same frame.
        ui.UiEvents();
        EXPECT_EQ(*aClicks, c.a) << c.what;
        EXPECT_EQ(*bClicks, c.b) << c.what;
    }

    a.SetInteractable(false);
    *aClicks = 0;
    Tap(onA);
    EXPECT_EQ(*aClicks, 0) << "a non-interactable button does not click";
}

TEST_F(EventSystemTest, PressingASelectableSelectsItAndPressingElsewhereClearsIt) {
    Canvas& canvas = MakeCanvas("Canvas");
    Button& settings = MakeButton("Settings", canvas, {-200, 0}, {200, 200});
    Button& other = MakeButton("Other", canvas, {200, 0}, {200, 200});
    Image& icon = MakeImage("Icon", settings, {0, 0}, {50, 50});
    Image& backdrop = MakeImage("Backdrop", canvas, {0, -600}, {400, 200});
    const glm::vec2 onSettings(340, 960);
    const glm::vec2 onOther(740, 960);
    const glm::vec2 onBackdrop(540, 360);
    const glm::vec2 nowhere(540, 1700);

    // Only the press is sent, to show that selection does not wait for the release as a click
    // does.
    Pointer(Type::Down, onSettings);
    EXPECT_EQ(Selected(), &settings.GetGameObject()) << "selected on press, before release";
    Pointer(Type::Up, nowhere);
    EXPECT_EQ(Selected(), &settings.GetGameObject()) << "the selection outlives the press";

    Tap({340, 960});
    Tap(onOther);
    EXPECT_EQ(Selected(), &other.GetGameObject());

    // The icon sits in the middle of Settings, so this press strikes the icon and has to climb to
    // its parent to find something selectable.
    Tap(icon.GetTransform().Position());
    EXPECT_EQ(Selected(), &settings.GetGameObject()) << "a graphic inside a selectable selects it";

    Tap(onBackdrop);
    EXPECT_EQ(Selected(), nullptr) << "a graphic that is not selectable clears the selection";

    Tap(onOther);
    Tap(nowhere);
    EXPECT_EQ(Selected(), nullptr) << "pressing on nothing clears the selection";

    // Selects Other while it still can be selected, so that the tap after the change has a
    // selection to clear.
    Tap(onOther);
    other.SetInteractable(false);
    Tap(onOther);
    EXPECT_EQ(Selected(), nullptr) << "a non-interactable selectable is not selected";

    // A selected object that goes away reads as no selection.
    Tap(onSettings);
    Destroy(&settings.GetGameObject());
    // Lets the destruction go through; after that the event system must answer null and not a
    // pointer to the object that is gone.
    engine.Tick();
    EXPECT_EQ(Selected(), nullptr);
    (void)backdrop;
}

TEST_F(EventSystemTest, PointerDownGoesToTheNearestHandlerUpTheHierarchy) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& panel = MakeRect("Panel", canvas, {0, 0}, {600, 600});
    // Placed on an object without a graphic, so it can be reached only through a hit on one of its
    // children.
    DownCatcher& catcher = panel.GetGameObject().AddComponent<DownCatcher>();
    Image& art = MakeImage("Art", panel, {0, 0}, {200, 200});
    Image& recorded = MakeImage("Recorded", panel, {200, 200}, {100, 100});
    std::vector<std::string> log;
    recorded.GetGameObject().AddComponent<PointerRecorder>().log = &log;

    Tap({540, 960});
    EXPECT_EQ(catcher.downs, 1) << "the art has no handler; its parent catches the press";
    EXPECT_EQ(catcher.lastHit, &art.GetGameObject());

    // The nearest handler takes it; the parent hears nothing.
    Tap({540 + 200, 960 + 200});
    EXPECT_EQ(catcher.downs, 1);
    // The release is reported before the click it leads to. The catcher on the parent still counts
    // 1, because the climb stops at the first handler.
    EXPECT_EQ(log, (std::vector<std::string>{"Recorded.Down", "Recorded.Up", "Recorded.Click"}));

    // The panel itself has no graphic: a press beside the art reaches nothing.
    Tap({540 - 250, 960 - 250});
    // The point (290, 710) is inside the panel's rectangle but outside Art, which spans 440 to 640
    // in x.
    EXPECT_EQ(catcher.downs, 1);

    catcher.SetEnabled(false);
    Tap({540, 960});
    // Art is still hit, but with the catcher off no enabled handler is left on the way up.
    EXPECT_EQ(catcher.downs, 1) << "a disabled handler is skipped";
}

TEST_F(EventSystemTest, ButtonsTintByState) {
    Canvas& canvas = MakeCanvas("Canvas");
    Button& button = MakeButton("Button", canvas, {0, 0}, {200, 200});
    Image& image = *button.GetComponent<Image>();
    const ColorBlock& colors = button.Colors();
    // Builds the draw list before each reading, so the tint belongs to the pointer state just set.
    const auto tint = [&] {
        ui.BuildDrawList();
        return image.Tint();
    };
    EXPECT_EQ(tint(), colors.normalColor);
    Pointer(Type::Down, {540, 960});
    EXPECT_EQ(tint(), colors.pressedColor);
    Pointer(Type::Move, {100, 100});
    // The press selected the button and the pointer has since left it, so the selected colour
    // takes over from the pressed one.
    EXPECT_EQ(tint(), colors.selectedColor) << "pressed but not over it";
    Pointer(Type::Up, {100, 100});
    EXPECT_EQ(tint(), colors.selectedColor);
    // A tap on empty space clears the selection, which brings back the normal colour.
    Tap({100, 100});
    EXPECT_EQ(tint(), colors.normalColor);
    // Sent with the mouse's pointer id and no press: hovering alone is enough for the highlight.
    Pointer(Type::Move, {540, 960}, PointerEvent::MOUSE);
    EXPECT_EQ(tint(), colors.highlightedColor) << "the mouse hovers";
    button.SetInteractable(false);
    // The mouse is still over the button, so the disabled colour outranks the highlight.
    EXPECT_EQ(tint(), colors.disabledColor);
}

// Game code reads clicks and the selection in its per-frame hooks of the same frame.
class SelectionWatcher : public Component {
    QUIVER_COMPONENT(SelectionWatcher)

public:
    int clicks = 0;
    // Starts at -1 so that an Update that never ran is not mistaken for one that saw no clicks.
    int clicksSeenInUpdate = -1;
    GameObject* selectedInUpdate = nullptr;

protected:
    void Update() override {
        // Copied during Update: a click delivered later in the frame would raise clicks to 1 but
        // leave 0 here.
        clicksSeenInUpdate = clicks;
        selectedInUpdate = Engine::CurrentSystem<UiSystem>()->Events().CurrentSelectedGameObject();
    }
};

TEST_F(EventSystemTest, ClicksRunInTheUiStepBeforeUpdateAndAreTraced) {
    Canvas& canvas = MakeCanvas("Canvas");
    Button& button = MakeButton("Continue", canvas, {0, 0}, {200, 200});
    SelectionWatcher& watcher = canvas.GetGameObject().AddComponent<SelectionWatcher>();
    button.OnClick.Subscribe(nullptr, [&watcher] { ++watcher.clicks; });
    Trace::KeepInMemory(true);
    // Drops lines kept from earlier, so only this test's click is counted below.
    Trace::ClearLines();

    pointers.Push(Type::Down, {540, 960});
    pointers.Push(Type::Up, {540, 960});
    // One Tick has to do it all: take both queued events, run the click and then call Update.
    engine.Tick();
    EXPECT_EQ(watcher.clicksSeenInUpdate, 1);
    EXPECT_EQ(watcher.selectedInUpdate, &button.GetGameObject());
    int traced = 0;
    for (const std::string& line : Trace::Lines()) {
        const nlohmann::json fact = Trace::Parse(line);
        // The trace may hold facts from other sources, so only UI clicks are counted, and there
        // must be exactly one.
        if (fact["source"] == "Ui" && fact["event"] == "Click") {
            EXPECT_EQ(fact["object"], "Continue");
            ++traced;
        }
    }
    EXPECT_EQ(traced, 1);
    // The switch is static and outlives the fixture, so it is turned off again for the tests that
    // follow.
    Trace::KeepInMemory(false);
}

}  // namespace
}  // namespace engine::test
