#pragma once

#include <cstdint>

#include "engine/core/EngineSystem.h"
#include "engine/ui/PointerSource.h"

namespace engine {

class Engine;
class UiSystem;

// Joins the user interface to the platform: fingers (and the mouse acting as one) from the input
// system become the event system's pointer happenings, the UI's screen size follows the screen,
// and the UI's draw list is handed to the renderer's screen overlay. Added after the UiSystem, so
// in the render step it runs after the UI has built its list and before the renderer draws. It
// asks the UI for a draw list only while a renderer with a device draws frames.
// Works without a renderer or input system (headless tests): then it does nothing of that part.
class UiPlatformBridge final : public EngineSystem, public PointerSource {
public:
    UiPlatformBridge(Engine& engine, UiSystem& ui);
    ~UiPlatformBridge() override;

    UiPlatformBridge(const UiPlatformBridge&) = delete;
    UiPlatformBridge& operator=(const UiPlatformBridge&) = delete;

    // PointerSource: this frame's finger happenings, oldest first.
    bool Poll(PointerEvent& event) override;

    void Render() override;

private:
    Engine& _engine;
    UiSystem& _ui;
    PointerEventQueue _pending;
    int64_t _polledFrame = -1;
};

}  // namespace engine
