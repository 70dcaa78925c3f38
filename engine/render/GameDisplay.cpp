/*
 * Builds the window, GL device, render, input and overlay in the order they depend on each other,
 * and finishes each frame by drawing the overlay, swapping and pacing. Both factories start from a
 * constructor that stores only the engine, so whatever a factory leaves null tells later calls
 * what the run lacks. SaveScreenshot then refuses without a device, and EndFrame does nothing
 * without a window.
 */
#include "engine/render/GameDisplay.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/DeveloperOverlay.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"

namespace engine {

GameDisplay::GameDisplay(Engine& engine) : _engine(engine) {}

GameDisplay::~GameDisplay() {
    // The overlay and the device need the GL context, which goes with the window.
    _overlay.reset();
    _render.reset();
    _device.reset();
    // Input holds a raw pointer to the window as its event source, so it goes first.
    _input.reset();
    _window.reset();
}

std::unique_ptr<GameDisplay> GameDisplay::CreateHeadless(Engine& engine) {
    std::unique_ptr<GameDisplay> display(new GameDisplay(engine));
    // No window exists to give the screen a size, so the default one is set before the systems are
    // built.
    Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    display->_render = std::make_unique<RenderSystem>(engine);
    display->_input = std::make_unique<InputSystem>(engine);
    return display;
}

std::unique_ptr<GameDisplay> GameDisplay::Create(Engine& engine, const WindowSettings& settings, std::string& error) {
    std::unique_ptr<GameDisplay> display(new GameDisplay(engine));
    display->_window = Window::Create(settings, error);
    // Returning here destroys the half-built display, which works because resetting a null pointer
    // does nothing.
    if (!display->_window) {
        return nullptr;
    }
    display->_device = RenderDevice::Create(settings.gles, error);
    if (!display->_device) {
        return nullptr;
    }
    display->_render = std::make_unique<RenderSystem>(engine, display->_device.get());
    display->_input = std::make_unique<InputSystem>(engine);
    display->_input->SetEventSource(display->_window.get());
    display->_overlay = DeveloperOverlay::Create(*display->_window);
    // Not fatal: _overlay stays null, and its users check for that.
    if (!display->_overlay) {
        Log::Warning("The developer overlay could not start; playing without it");
    }
    display->_pacer.SetTargetFrameRate(engine.GetTime().TargetFrameRate());
    display->_pacer.SetDisplayPaces(display->_window->VsyncEnabled());
    return display;
}

bool GameDisplay::LoadInputTimeline(const std::string& path, std::string& error) {
    auto timeline = InputTimeline::Load(path, error);
    if (!timeline) {
        return false;
    }
    // Reached only after a good load, so a bad file leaves the current timeline in place.
    _input->SetTimeline(std::move(*timeline));
    return true;
}

bool GameDisplay::SaveScreenshot(const std::string& path, std::string& error) {
    if (!_device) {
        error = path + ": a headless run draws nothing to take a screenshot of";
        return false;
    }
    const int width = Screen::Width();
    const int height = Screen::Height();
    _device->ReadPixels(width, height, _pixels);
    return Screenshot::WritePng(path, width, height, _pixels, error);
}

void GameDisplay::SetDeveloperOverlayVisible(bool visible) {
    if (_overlay) {
        _overlay->SetVisible(visible);
    }
}

void GameDisplay::EndFrame() {
    if (!_window) {
        return;
    }
    // Drawn before the swap so it shows in this frame; a screenshot taken before EndFrame does not
    // contain it.
    if (_overlay) {
        _overlay->Draw(_engine);
    }
    _window->SwapBuffers();
    _pacer.EndFrame();
}

}  // namespace engine
