#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class PointerSource;
class Selectable;
class UiSystem;

// Turns pointer happenings into user-interface events, in the frame's UI step (before the
// per-frame hooks, so they see this frame's clicks and selection).
//
// The object under a pointer is the one of the top-most graphic there that is a raycast target
// and not below a canvas group that stops blocking raycasts; screen canvases are searched from
// the highest sorting order down, and within one canvas from the last-drawn graphic back.
//
// Down: the pointer-down handlers of the object hit (or of its nearest parent that has one) are
// called; that object takes the press (failing a down handler, the nearest click handler's
// object does). The current selection becomes the nearest selectable at or above the object hit
// when it is interactable, and nothing otherwise: pressing on nothing clears it.
// Up: the pressed object's pointer-up handlers are called, then, if the nearest click handler at
// or above the object now under the pointer is the pressed object, its click handlers.
// Cancel: the pointer-up handlers alone.
class EventSystem {
public:
    static constexpr size_t MAX_POINTERS = 10;

    explicit EventSystem(UiSystem& ui) : _ui(ui) {}

    GameObject* CurrentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(GameObject* object) { _selected.Reset(object); }

    // Drained once a frame in the UI step; null reads nothing. The source must outlive its use.
    void SetPointerSource(PointerSource* source) { _source = source; }
    PointerSource* GetPointerSource() const { return _source; }

    // Reads every pending happening from the source and handles it, after the UI system has
    // collected its graphics afresh.
    void ProcessPending();
    // Handles one happening at once, against the graphics as the UI system last collected them.
    void Handle(const PointerEvent& event);

    // Whether the pointer, where it was last seen, is over a graphic that catches pointers.
    bool IsPointerOverGameObject(int pointerId = PointerEvent::MOUSE) const;
    // The object that took the pointer's press while it is down, else null.
    GameObject* PressedObject(int pointerId) const;

    // Engine side: forget every pointer (on scene loads).
    void Reset();

private:
    struct Pointer {
        int id = 0;
        bool used = false;
        bool down = false;
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        Ref<GameObject> over;
        Ref<GameObject> pressed;
        Ref<Selectable> hovered;
    };

    Pointer& Slot(int pointerId);
    const Pointer* Find(int pointerId) const;
    void Down(Pointer& pointer, GameObject* hit);
    void Up(Pointer& pointer, GameObject* hit, bool cancelled);
    void UpdateHover(Pointer& pointer, GameObject* hit);
    PointerEventData Data(const Pointer& pointer, GameObject* hit) const;

    UiSystem& _ui;
    PointerSource* _source = nullptr;
    Ref<GameObject> _selected;
    std::array<Pointer, MAX_POINTERS> _pointers{};
};

}  // namespace engine
