#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/PressRouter.h"

namespace engine {

class Engine;
class Window;

// The developer's window over the game (Dear ImGui), toggled with F1 or the key left of 1: the
// frame time, the render figures, and the tree of loaded objects with every component's
// reflected fields (numbers and flags editable). Never gameplay UI. While shown it takes the
// keyboard events it wants and the mouse presses that land on its window, so clicks on it do not
// reach the game; a press and its release (and the moves between) always go to the same one of
// the two.
class DeveloperOverlay {
public:
    // Null when ImGui cannot start on this window.
    static std::unique_ptr<DeveloperOverlay> Create(Window& window);
    ~DeveloperOverlay();

    DeveloperOverlay(const DeveloperOverlay&) = delete;
    DeveloperOverlay& operator=(const DeveloperOverlay&) = delete;

    bool Visible() const { return _visible; }
    void SetVisible(bool visible) { _visible = visible; _shown = visible; }
    void Toggle() { SetVisible(!_visible); }

    // Whether an overlay is on screen now (never in a headless run): the game's developer
    // shortcuts work only then, never in play.
    static bool Shown() { return _shown; }

    // Buttons the game offers on the overlay (once, when its part of the scene is made; offering a
    // name again keeps one button). A press waits until the game takes it in its own frame, so
    // what the action does runs among the game's hooks, never while the overlay draws.
    static void OfferAction(std::string_view name);
    // True once for each press of the button `name` (only ever while the overlay is shown).
    static bool TakeAction(std::string_view name);
    // Forgets the offered buttons and their presses (a test's clean slate).
    static void ClearActions();

    // Draws over the finished frame, before the swap.
    void Draw(Engine& engine);

    // The window's raw event hook: true keeps the event from the game.
    bool TakeEvent(const void* platformEvent);

private:
    explicit DeveloperOverlay(Window& window) : _window(window) {}
    // Whether a window point lies on the overlay as last drawn.
    bool Covers(int x, int y) const;

    struct Action {
        std::string name;
        bool pressed = false;
    };

    static inline bool _shown = false;
    static inline std::vector<Action> _actions;

    Window& _window;
    bool _visible = false;
    float _frameMilliseconds = 0.0f;
    PressRouter _presses;
    bool _drawn = false;
    glm::vec2 _areaMin{0.0f};
    glm::vec2 _areaMax{0.0f};
};

}  // namespace engine
