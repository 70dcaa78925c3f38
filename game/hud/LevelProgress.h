#pragma once

#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

// A row of wave icons: passed, current and still ahead, one icon per wave in wave order, redrawn
// whenever wave states may have changed.
class ProgressZonesUI : public engine::Component {
    QUIVER_COMPONENT(ProgressZonesUI)

public:
    static void Reflect(auto& type) {
        type.Field("_zonesIcon", &ProgressZonesUI::_zonesIcon)
            .Field("_notStarted", &ProgressZonesUI::_notStarted)
            .Field("_current", &ProgressZonesUI::_current)
            .Field("_passed", &ProgressZonesUI::_passed);
    }

    void UpdateWaveStatesUI();

protected:
    void Start() override;

private:
    std::vector<engine::Ref<engine::Image>> _zonesIcon;
    engine::Asset<engine::Sprite> _notStarted;
    engine::Asset<engine::Sprite> _current;
    engine::Asset<engine::Sprite> _passed;
};

// The level number label: "LEVEL {n}" with the level the player is on.
class LevelLabel : public engine::Component {
    QUIVER_COMPONENT(LevelLabel)

public:
    void UpdateLevelNumberText();
    // Fades the label out over 0.5 s of game time, then puts it away.
    void HideLevelLabel();

protected:
    void Awake() override;

private:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Text> levelNumberText;
};

// At the start of a level: the level text stays `_time` real seconds, fades, and the health panel
// fades in where it was.
class LevelTextHide : public engine::Component {
    QUIVER_COMPONENT(LevelTextHide)

public:
    static void Reflect(auto& type) {
        type.Field("_time", &LevelTextHide::_time)
            .Field("_text", &LevelTextHide::_text)
            .Field("_hideTime", &LevelTextHide::_hideTime)
            .Field("_healtPanelParts", &LevelTextHide::_healtPanelParts);
    }

protected:
    void Start() override;

private:
    engine::Routine HideText();

    float _time = 5.0f;
    engine::Ref<engine::Text> _text;
    float _hideTime = 0.5f;
    std::vector<engine::Ref<engine::Image>> _healtPanelParts;
};
