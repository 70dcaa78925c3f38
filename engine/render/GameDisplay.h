#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FramePacer.h"
#include "engine/platform/Window.h"

namespace engine {

class DeveloperOverlay;
class Engine;
class InputSystem;
class RenderDevice;
class RenderSystem;

// Everything that puts a run on a screen and takes the player's input, in one piece the app's
// runner owns: the window and its GL context, the render device, the render system, the input
// system and the developer overlay. A headless display has no window and no GL, but still has
// the render system (particles and trails advance) and the input system (scripted timelines).
//
// The runner calls engine.Tick() (which samples input and renders), then EndFrame() (overlay,
// screenshot, swap, pacing). Destroy the display before the engine.
class GameDisplay {
public:
    // Null, with `error` set, when the window or GL cannot be made.
    static std::unique_ptr<GameDisplay> Create(Engine& engine, const WindowSettings& settings, std::string& error);
    static std::unique_ptr<GameDisplay> CreateHeadless(Engine& engine);
    ~GameDisplay();

    GameDisplay(const GameDisplay&) = delete;
    GameDisplay& operator=(const GameDisplay&) = delete;

    bool Headless() const { return _window == nullptr; }
    InputSystem& Input() { return *_input; }
    RenderSystem& Render() { return *_render; }
    // Null when headless.
    Window* GetWindow() const { return _window.get(); }
    RenderDevice* Device() const { return _device.get(); }

    // Reads the scripted input timeline (see docs/input.md); false, with `error` naming the file,
    // the entry and the field, when it is bad.
    bool LoadInputTimeline(const std::string& path, std::string& error);

    // The window was closed.
    bool QuitRequested() const { return _window != nullptr && _window->QuitRequested(); }

    // Writes the frame just rendered as a PNG; call between Tick and EndFrame. False, with
    // `error` set, when headless or the file cannot be written.
    bool SaveScreenshot(const std::string& path, std::string& error);

    // The developer overlay is also toggled by F1 or the key left of 1.
    void SetDeveloperOverlayVisible(bool visible);

    // Draws the developer overlay, shows the frame and waits out the frame budget when the
    // display does not pace itself (nothing of that when headless).
    void EndFrame();

private:
    explicit GameDisplay(Engine& engine);

    Engine& _engine;
    std::unique_ptr<Window> _window;
    std::unique_ptr<RenderDevice> _device;
    std::unique_ptr<RenderSystem> _render;
    std::unique_ptr<InputSystem> _input;
    std::unique_ptr<DeveloperOverlay> _overlay;
    FramePacer _pacer;
    std::vector<uint8_t> _pixels;
};

}  // namespace engine
