#pragma once

#include <memory>

namespace engine {

class Engine;
class Window;

// The developer's window over the game (Dear ImGui), toggled with F1 or the key left of 1: the
// frame time, the render figures, and the tree of loaded objects with every component's
// reflected fields (numbers and flags editable). Never gameplay UI. While shown it takes the
// mouse and keyboard events it wants, so clicks on it do not reach the game.
class DeveloperOverlay {
public:
    // Null when ImGui cannot start on this window.
    static std::unique_ptr<DeveloperOverlay> Create(Window& window);
    ~DeveloperOverlay();

    DeveloperOverlay(const DeveloperOverlay&) = delete;
    DeveloperOverlay& operator=(const DeveloperOverlay&) = delete;

    bool Visible() const { return _visible; }
    void SetVisible(bool visible) { _visible = visible; }
    void Toggle() { _visible = !_visible; }

    // Draws over the finished frame, before the swap.
    void Draw(Engine& engine);

private:
    explicit DeveloperOverlay(Window& window) : _window(window) {}

    Window& _window;
    bool _visible = false;
    float _frameMilliseconds = 0.0f;
};

}  // namespace engine
