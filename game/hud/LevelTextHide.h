#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// At the start of a level (OnStartGame, which waits for the consent pop-up on a first start): the
// level text stays `_time` real seconds, fades, and the health panel fades in where it was.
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
    void StartHiding();
    engine::Routine HideText();

    float _time = 5.0f;
    engine::Ref<engine::Text> _text;
    float _hideTime = 0.5f;
    std::vector<engine::Ref<engine::Image>> _healtPanelParts;
};
