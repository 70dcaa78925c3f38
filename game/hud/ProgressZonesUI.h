#pragma once

#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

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
