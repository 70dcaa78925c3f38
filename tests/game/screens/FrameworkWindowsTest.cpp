/*
 * Checks how the game, victory and losing windows show and hide, judging them by the state of
 * their canvas groups. The fixture opens a store in a temporary folder, sets the player level,
 * then loads a scene with the three windows wired to a SceneUI. The tests switch windows through
 * that SceneUI and tick the engine to let fades and delays pass. Open() and Closed() describe the
 * two settled states, and a window in the middle of a fade is neither.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/Statistics.h"
#include "game/screens/SceneUI.h"
#include "tests/engine/TempFolder.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

// The framework's three windows under a SceneUI, each with its canvas group; the victory window
// waits a second before it shows. The framework's player level is 4.
class FrameworkWindows : public ::testing::Test {
protected:
    // The store is opened and the level set before the scene loads, so both are in place by the
    // time the windows exist.
    FrameworkWindows() {
        run.engine.OpenStore(folder.File("store.db"));
        Statistics::SetPlayerLevel(4);
        run.engine.Scenes().RegisterScene("ui", [](engine::Scene& scene, std::string&) {
            engine::GameObject& root = scene.CreateGameObject("SceneUI");
            // The window type cannot be deduced from a name, so an empty std::type_identity value
            // carries it. The `auto&` return type matters: plain `auto` would try to return a copy
            // of the component.
            auto window = [&](const char* name, auto tag) -> auto& {
                using Window = typename decltype(tag)::type;
                engine::GameObject& object = scene.CreateGameObject(name, &root.GetTransform());
                Window& created = object.AddComponent<Window>();
                Set(created, "canvasGroup", engine::Ref<engine::CanvasGroup>(&object.AddComponent<engine::CanvasGroup>()));
                return created;
            };
            UI::GameWindow& game = window("Game", std::type_identity<UI::GameWindow>{});
            UI::VictoryWindow& victory = window("Victory", std::type_identity<UI::VictoryWindow>{});
            UI::LosingWindow& losing = window("Losing", std::type_identity<UI::LosingWindow>{});
            // The object names "Level" and "Done" are part of the paths by which the tests look up
            // these texts.
            engine::Text& level = scene.CreateGameObject("Level", &game.GetTransform()).AddComponent<engine::Text>();
            Set(game, "currentLevelText", engine::Ref<engine::Text>(&level));
            engine::Text& done = scene.CreateGameObject("Done", &victory.GetTransform()).AddComponent<engine::Text>();
            Set(victory, "completedLevelNumberText", engine::Ref<engine::Text>(&done));
            Set(victory, "showDelay", 1.0f);
            // This local is not the fixture's `ui`: the callback captures nothing, so the member
            // is looked up by name after the load.
            SceneUI& ui = root.AddComponent<SceneUI>();
            Set(ui, "gameWindow", engine::Ref<UI::GameWindow>(&game));
            Set(ui, "victoryWindow", engine::Ref<UI::VictoryWindow>(&victory));
            Set(ui, "losingWindow", engine::Ref<UI::LosingWindow>(&losing));
            return true;
        });
        run.engine.Scenes().LoadScene("ui");
        run.engine.Tick();
        ui = run.engine.Scenes().FindGameObject("SceneUI")->GetComponent<SceneUI>();
    }
    // The alpha is compared exactly, so a fade has to end on 1 itself and not merely near it. The
    // window must have its group set, as it is dereferenced unchecked.
    static bool Open(const CanvasGroupBased& window) {
        const engine::CanvasGroup& group = *window.Group();
        return window.IsShown() && group.Alpha() == 1.0f && group.Interactable() && group.BlocksRaycasts();
    }
    // Not the opposite of Open(): just after a fade out begins, the alpha is still 1 while touches
    // are already off, and both return false.
    static bool Closed(const CanvasGroupBased& window) {
        const engine::CanvasGroup& group = *window.Group();
        return !window.IsShown() && group.Alpha() == 0.0f && !group.Interactable() && !group.BlocksRaycasts();
    }

    // Declared before the engine, so it is destroyed after it and the folder outlives the store
    // opened inside it.
    engine::test::TempFolder folder;
    game::test::TracedEngine run;
    engine::TweenSystem tweens{run.engine};
    SceneUI* ui = nullptr;
};

// All three start hidden; shown, a window is opaque and takes touches, says so, and writes its
// level; hidden with a duration it fades and stops taking touches at once.
TEST_F(FrameworkWindows, WindowsShowAndHideThroughTheirGroups) {
    EXPECT_TRUE(Closed(*ui->GameWindow()));
    EXPECT_TRUE(Closed(*ui->VictoryWindow()));
    EXPECT_TRUE(Closed(*ui->LosingWindow()));
    std::vector<bool> told;
    // Subscribed before the first Enable(), so that the `true` is recorded as well.
    ui->GameWindow()->OnEnableAll.Subscribe(nullptr, [&](bool shown) { told.push_back(shown); });
    ui->GameWindow()->Enable(true);
    // No frame has run since Enable(true): without a duration the change is immediate.
    EXPECT_TRUE(Open(*ui->GameWindow()));
    EXPECT_EQ(run.engine.Scenes().FindGameObject("SceneUI/Game/Level")->GetComponent<engine::Text>()->GetText(), "LEVEL 4");
    ui->GameWindow()->Enable(false, 0.5f);
    EXPECT_FALSE(ui->GameWindow()->Group()->BlocksRaycasts());
    EXPECT_EQ(ui->GameWindow()->Group()->Alpha(), 1.0f);
    // At 60 frames a second the half-second fade takes 30 frames; 40 leave a margin.
    for (int frame = 0; frame < 40; ++frame) {
        run.engine.Tick();
    }
    EXPECT_TRUE(Closed(*ui->GameWindow()));
    // One entry for each Enable() call, so the end of the fade adds no second `false`.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    ui->SetActiveAllWindow(false);
    // The losing window was closed from the start, so its canvas group could show no difference
    // here; the check is on the object's active flag instead.
    EXPECT_FALSE(ui->LosingWindow()->GetGameObject().ActiveSelf());
}

// The victory window names the level before the player level and shows after its delay.
TEST_F(FrameworkWindows, TheVictoryWindowShowsAfterItsDelay) {
    UI::VictoryWindow& victory = *ui->VictoryWindow();
    victory.Enable(true);
    // The text is written by Enable() itself, before the delay has passed: level 4 gives "LEVEL 3
    // COMPLETED" while the window is still closed.
    EXPECT_EQ(run.engine.Scenes().FindGameObject("SceneUI/Victory/Done")->GetComponent<engine::Text>()->GetText(),
              "LEVEL 3 COMPLETED");
    EXPECT_TRUE(Closed(victory));
    // 50 frames are about 0.83 s, short of the 1 s delay; the 15 that follow make 65, about 1.08
    // s, just past it.
    for (int frame = 0; frame < 50; ++frame) {
        run.engine.Tick();
    }
    EXPECT_TRUE(Closed(victory));
    for (int frame = 0; frame < 15; ++frame) {
        run.engine.Tick();
    }
    EXPECT_TRUE(Open(victory));
}

}  // namespace
