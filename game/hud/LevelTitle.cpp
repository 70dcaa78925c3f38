/*
 * Gives the first LevelTitle found the say over a level's name, falling back to the number when
 * its title is empty.
 */
#include "game/hud/LevelTitle.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"

std::string LevelTitle::Text(int level) {
    if (engine::Engine::Exists()) {
        const LevelTitle* named = engine::Engine::Current().Scenes().FindFirstObjectOfType<LevelTitle>();
        if (named != nullptr && !named->title.empty()) {
            return named->title;
        }
    }
    return fmt::format("LEVEL {}", level);
}
