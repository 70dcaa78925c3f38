/*
 * Builds a small level for each title case, runs one frame and reads back the text the label
 * shows, so the choice between the scene's own title and the level number is checked through the
 * scene.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/hud/LevelLabel.h"
#include "game/hud/LevelTitle.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

// A numbered level shows its number; a scene that names itself (the range) shows its name.
TEST(LevelTitleTest, TheLevelLabelShowsTheScenesTitleOrElseTheLevelNumber) {
    struct Case {
        const char* title;  // null: the scene has no LevelTitle
        const char* shown;
    };
    for (const Case c : {Case{nullptr, "LEVEL 1"}, Case{"", "LEVEL 1"}, Case{"RANGE", "RANGE"}}) {
        SCOPED_TRACE(c.shown);
        // A new engine for each case keeps a title object from one case out of the next.
        game::test::TracedEngine run;
        run.engine.Scenes().RegisterScene("level", [&c](engine::Scene& scene, std::string&) {
            // With a null title the object is left out altogether, so the label finds no
            // LevelTitle in the scene.
            if (c.title != nullptr) {
                Set(scene.CreateGameObject("Title").AddComponent<LevelTitle>(), "title", std::string(c.title));
            }
            engine::GameObject& label = scene.CreateGameObject("Label");
            label.AddComponent<engine::Text>();
            label.AddComponent<LevelLabel>();
            return true;
        });
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
        EXPECT_EQ(run.engine.Scenes().FindGameObject("Label")->GetComponent<engine::Text>()->GetText(), c.shown);
    }
}

}  // namespace
