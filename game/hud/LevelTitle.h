#pragma once

#include <string>

#include "engine/core/Component.h"

// Names a scene that is not one of the numbered levels (the shooting range): the level label and
// the result screens show `title` in place of "LEVEL {n}".
class LevelTitle : public engine::Component {
    QUIVER_COMPONENT(LevelTitle)

public:
    static void Reflect(auto& type) { type.Field("title", &LevelTitle::title); }

    // The title of the loaded scenes' LevelTitle when it has one, else "LEVEL {level}".
    static std::string Text(int level);

private:
    std::string title;
};
