#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/GameLoop.h"
#include "game/core/LoadSystem.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/MyButton.h"
#include "tests/engine/TempFolder.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

// A tutorial level: the panel with its accept button (hidden until shown), and a HUD it hides.
// With `loader`, a level loader (with no levels of its own) stays from a first scene on, as in
// the game, and remembers across reloads whether the panel was shown in this run.
class TutorialFixture {
public:
    explicit TutorialFixture(std::optional<int64_t> stored, bool completeInContent = false, bool loader = false) {
        run.engine.OpenStore(folder.File("store.db"));
        if (stored.has_value()) {
            run.engine.Store().SetInt(Tutorial::COMPLETE_KEY, *stored);
        }
        run.engine.Scenes().RegisterScene("boot", [](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("LoadSystem").AddComponent<LoadSystem>();
            return true;
        });
        run.engine.Scenes().RegisterScene("level", [completeInContent](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            engine::GameObject& hud = scene.CreateGameObject("Hud");
            engine::GameObject& panel = scene.CreateGameObject("Panel");
            panel.SetActive(false);
            engine::GameObject& accept = scene.CreateGameObject("Accept", &panel.GetTransform());
            accept.AddComponent<engine::Button>();
            MyButton& button = accept.AddComponent<MyButton>();
            Tutorial& tutorial = scene.CreateGameObject("Tutorial").AddComponent<Tutorial>();
            Set(tutorial, "button", engine::Ref<MyButton>(&button));
            Set(tutorial, "_tutorial", engine::Ref<engine::GameObject>(&panel));
            Set(tutorial, "_objToHide", std::vector<engine::Ref<engine::GameObject>>{&hud});
            Set(tutorial, "_complete", completeInContent);
            return true;
        });
        if (loader) {
            run.engine.Scenes().LoadScene("boot");
            run.engine.Tick();
        }
        Load();
    }

    void Load() {
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
        // Held by the test across the frames it checks: nothing destroys them meanwhile.
        hud = run.engine.Scenes().FindGameObject("Tutorial")->GetComponent<Tutorial>();
    }
    bool PanelShown() const { return hud != nullptr && hud->Panel()->ActiveSelf(); }
    size_t Shows() const { return Count("Show"); }
    size_t Count(const std::string& event) const {
        size_t count = 0;
        for (const std::string& each : run.Events("Tutorial")) {
            count += each == event ? 1 : 0;
        }
        return count;
    }

    engine::test::TempFolder folder;
    game::test::TracedEngine run;
    Tutorial* hud = nullptr;
};

// The panel shows unless the store says the tutorial is done; a stored 0 shows it again, and with
// nothing stored the content's _complete decides.
TEST(TutorialTest, ThePanelShowsUnlessTheTutorialIsStoredAsComplete) {
    const struct {
        std::optional<int64_t> stored;
        bool completeInContent;
        bool shows;
    } cases[] = {{std::nullopt, false, true}, {0, false, true}, {0, true, true}, {1, false, false}, {std::nullopt, true, false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << each.stored.value_or(-1) << ", content " << each.completeInContent);
        TutorialFixture level(each.stored, each.completeInContent);
        EXPECT_EQ(level.Shows(), each.shows ? 1u : 0u);
        EXPECT_EQ(level.PanelShown(), each.shows);
        EXPECT_EQ(GameLoop::Instance()->IsTutorial(), each.shows);
        EXPECT_EQ(level.run.engine.Scenes().FindGameObject("Hud") == nullptr, each.shows);
    }
}

// While the panel is up the camera does not turn (IsTutorial) and the HUD is hidden; the accept
// button gives both back and puts the panel away.
TEST(TutorialTest, AcceptingThePanelGivesBackTheCameraAndTheHud) {
    TutorialFixture level(std::nullopt);
    ASSERT_TRUE(level.PanelShown());
    level.run.engine.Scenes().FindGameObject("Panel/Accept")->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(level.PanelShown());
    EXPECT_FALSE(GameLoop::Instance()->IsTutorial());
    EXPECT_NE(level.run.engine.Scenes().FindGameObject("Hud"), nullptr);
    EXPECT_EQ(level.run.Events("Tutorial"), (std::vector<std::string>{"Show", "Accept"}));
}

// A loss and a retry in the same run: the panel does not come back, but a later win still stores
// the tutorial as complete (flushed at once); the next run shows nothing.
TEST(TutorialTest, ARetryInTheSameRunShowsNoPanelButItsWinStillCompletesTheTutorial) {
    TutorialFixture level(std::nullopt, false, true);
    ASSERT_EQ(level.Shows(), 1u);
    GameLoop::Instance()->LoseGame();
    EXPECT_FALSE(level.run.engine.Store().HasKey(Tutorial::COMPLETE_KEY));
    level.Load();  // the retry
    EXPECT_EQ(level.Shows(), 1u);
    EXPECT_FALSE(level.PanelShown());
    EXPECT_FALSE(GameLoop::Instance()->IsTutorial());
    GameLoop::Instance()->WinGame();
    EXPECT_EQ(level.run.engine.Store().GetInt(Tutorial::COMPLETE_KEY), 1);
    EXPECT_EQ(level.Count("Success"), 1u);
}

}  // namespace
