/*
 * Scene rules for the tutorial's components, run through one check added to the validator. Each
 * rule visits the components of one type and records an error for a reference that is null. An
 * error is placed by file, object path and field name.
 */
#include "game/tutorial/TutorialContentRules.h"

#include <string>
#include <string_view>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentValidator.h"
#include "engine/core/Scene.h"
#include "game/SceneChecks.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialAim.h"
#include "game/tutorial/TutorialHand.h"

namespace {

void CheckTutorial(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
    ForEachInScene<Tutorial>(scene, [&](const Tutorial& tutorial, const std::string& path) {
        // The two tests are independent, so a tutorial lacking both references gives two errors in
        // one run.
        if (tutorial.Button() == nullptr) {
            errors.Add({file, path, "button"}, "the tutorial needs the button that accepts its panel");
        }
        if (tutorial.Panel() == nullptr) {
            errors.Add({file, path, "_tutorial"}, "the tutorial needs its explanation panel");
        }
    });
    ForEachInScene<TutorialAim>(scene, [&](const TutorialAim& marker, const std::string& path) {
        if (marker.GetWave() == nullptr) {
            errors.Add({file, path, "_wave"}, "the aim marker needs the wave during which it shows");
        }
    });
    ForEachInScene<TutorialHand>(scene, [&](const TutorialHand& hand, const std::string& path) {
        // TutorialHand::Awake skips its subscriptions when this is null, so stance changes would
        // never reach the hand.
        if (hand.GetControlSystem() == nullptr) {
            errors.Add({file, path, "_controlSystem"}, "the hand needs the control whose stance hides it");
        }
    });
}

}  // namespace

void AddTutorialContentChecks(engine::ContentValidator& validator) {
    // The lambda captures nothing, so it depends on no object's lifetime.
    validator.AddSceneCheck([](const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
        CheckTutorial(scene, file, errors);
    });
}
