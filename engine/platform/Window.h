#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/platform/InputEventSource.h"

struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Quiver";
    // Window points; the drawable may have more pixels on a high-DPI screen.
    int width = 540;
    int height = 960;
    bool resizable = true;
    // False for runs that only render offscreen (screenshots under SDL's offscreen driver).
    bool visible = true;
    bool vsync = true;
    // OpenGL ES 3.0 instead of desktop OpenGL 3.3 core.
    bool gles = false;
};

// The game's window with its OpenGL context, on SDL. Creating it also loads the GL functions.
// It turns SDL's events into input events (pixels, y up; mouse coordinates scaled from window
// points to drawable pixels) and keeps Screen's size up to date. One window at a time; it owns
// SDL's video subsystem while it lives.
class Window final : public InputEventSource {
public:
    // Null, with `error` set, when SDL or the GL context cannot be made (no display, no driver).
    static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string& error);
    ~Window() override;

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 Size() const;
    glm::ivec2 DrawableSize() const;
    bool IsGles() const { return _gles; }
    bool VsyncEnabled() const { return _vsync; }
    // The window was asked to close (close button, Escape is left to the game).
    bool QuitRequested() const { return _quitRequested; }

    void SwapBuffers();
    void PollEvents(std::vector<InputEvent>& events) override;

    // Sees every platform event first (the developer overlay); returning true keeps the event
    // from the game. The argument is the platform's own event.
    void SetRawEventHook(std::function<bool(const void* platformEvent)> hook) { _rawEventHook = std::move(hook); }

    // For the developer overlay, which talks to SDL itself.
    void* NativeWindow() const { return _window; }
    void* NativeContext() const { return _context; }

private:
    Window() = default;
    void TranslateEvent(const void* platformEvent, std::vector<InputEvent>& events);
    void UpdateScreenSize();
    glm::vec2 ToPixels(float x, float y) const;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _gles = false;
    bool _vsync = false;
    bool _quitRequested = false;
    std::function<bool(const void*)> _rawEventHook;
};

}  // namespace engine
