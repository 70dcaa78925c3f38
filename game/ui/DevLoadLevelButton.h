#pragma once

#include "game/ui/MyButton.h"

// A developer's jump to a level index, keeping the level number the loader shows.
class DevLoadLevelButton : public MyButton {
    QUIVER_COMPONENT(DevLoadLevelButton)

public:
    static void Reflect(auto& type) { type.Field("_levelID", &DevLoadLevelButton::_levelID); }

    void Init(int levelID) { _levelID = levelID; }

protected:
    void ClickButton() override;

private:
    int _levelID = 0;
};
