#pragma once

#include "game/screens/CanvasGroupBased.h"

// The developer's panel of tools (level jumps, the frame-rate counter): a plain panel.
class DevPanelWindow : public CanvasGroupBased {
    QUIVER_COMPONENT(DevPanelWindow)

public:
    static void Reflect(auto& type) { CanvasGroupBased::Reflect(type); }
};
