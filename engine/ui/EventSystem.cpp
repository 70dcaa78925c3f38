/*
 * Keeps one slot per pointer and turns each polled event into hover changes, presses, releases and
 * clicks. Handle hit-tests the position, then passes the object found to UpdateHover, Down or Up,
 * which climb the parents to find who should respond. The slot carries the press from Down to the
 * matching Up, which is how a click is recognised. Selection is shared by all pointers, whereas
 * hover and press belong to a slot.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerSource.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// The first object from `from` up through its parents with an enabled handler of the kind.
template <typename Handler>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* object = from; object != nullptr; object = object->Parent()) {
        for (size_t i = 0; i < object->ComponentCount(); ++i) {
            Component& component = object->GetComponentAt(i);
            // Handler kinds are interfaces that differing component classes can implement, so this
            // needs a dynamic_cast rather than a comparison of exact types.
            if (dynamic_cast<Handler*>(&component) != nullptr && component.IsActiveAndEnabled()) {
                return object;
            }
        }
    }
    return nullptr;
}

// Calls every enabled handler of the kind on `object`.
template <typename Handler, typename Call>
void Execute(GameObject* object, Call call) {
    if (object == nullptr) {
        return;
    }
    for (size_t i = 0; i < object->ComponentCount(); ++i) {
        Component& component = object->GetComponentAt(i);
        if (auto* handler = dynamic_cast<Handler*>(&component); handler != nullptr && component.IsActiveAndEnabled()) {
            call(*handler);
        }
    }
}

// Stops at the first enabled selectable even if it is not interactable. Callers test that
// themselves, so a locked control is not bypassed in favour of one further up.
Selectable* FindSelectable(GameObject* from) {
    for (GameObject* object = from; object != nullptr; object = object->Parent()) {
        for (size_t i = 0; i < object->ComponentCount(); ++i) {
            auto* selectable = dynamic_cast<Selectable*>(&object->GetComponentAt(i));
            if (selectable != nullptr && selectable->IsActiveAndEnabled()) {
                return selectable;
            }
        }
    }
    return nullptr;
}

}  // namespace

void EventSystem::ProcessPending() {
    if (_source == nullptr) {
        return;
    }
    // The first poll comes before the refresh so that an idle frame costs no collecting; the loop
    // below therefore handles the event it already holds before polling again.
    PointerEvent event;
    if (!_source->Poll(event)) {
        return;
    }
    // Collected only in frames that have pointer happenings.
    _ui.Refresh();
    do {
        Handle(event);
    } while (_source->Poll(event));
}

void EventSystem::Handle(const PointerEvent& event) {
    Pointer& pointer = Slot(event.pointerId);
    pointer.position = event.position;
    Graphic* graphic = _ui.HitTest(event.position);
    GameObject* hit = graphic != nullptr ? &graphic->GetGameObject() : nullptr;
    // Recorded for every type of event, before any handler runs, so a handler that asks whether
    // the pointer is over an object gets the answer for this event.
    pointer.over.Reset(hit);
    switch (event.type) {
        case PointerEvent::Type::Move:
            UpdateHover(pointer, hit);
            break;
        case PointerEvent::Type::Down:
            // A finger can land without an earlier Move, so hover is brought up to date before the
            // press.
            UpdateHover(pointer, hit);
            Down(pointer, hit);
            break;
        case PointerEvent::Type::Up:
        case PointerEvent::Type::Cancel:
            Up(pointer, hit, event.type == PointerEvent::Type::Cancel);
            // A finger that leaves the glass hovers over nothing and frees its slot; the mouse
            // stays where it is.
            if (event.pointerId != PointerEvent::MOUSE) {
                // Must come before the slot is cleared: the slot holds the only record here of
                // which selectable was told it is hovered, and that selectable still has to be
                // told it no longer is.
                UpdateHover(pointer, nullptr);
                pointer = Pointer{};
            }
            break;
    }
}

void EventSystem::Down(Pointer& pointer, GameObject* hit) {
    // A second Down without an Up between them ends the earlier press as cancelled: its pointer-up
    // handlers run, but no click follows.
    if (pointer.down) {
        Up(pointer, hit, true);
    }
    pointer.down = true;
    pointer.pressPosition = pointer.position;
    pointer.pressed.Reset();

    Selectable* selectable = FindSelectable(hit);
    _selected.Reset(selectable != nullptr && selectable->IsInteractable() ? &selectable->GetGameObject() : nullptr);

    GameObject* pressed = FindHandler<IPointerDownHandler>(hit);
    // Taken while the slot's pressed object is still empty. The slot receives the new one only
    // after the handlers return, so PressedObject gives null while they run.
    const PointerEventData data = Data(pointer, hit);
    Execute<IPointerDownHandler>(pressed, [&data](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
    // An object with only a click handler must still take the press, since Up compares against it
    // to decide on a click.
    if (pressed == nullptr) {
        pressed = FindHandler<IPointerClickHandler>(hit);
    }
    pointer.pressed.Reset(pressed);
}

void EventSystem::Up(Pointer& pointer, GameObject* hit, bool cancelled) {
    // An Up with no press in progress, such as one following a Cancel, calls nothing.
    if (!pointer.down) {
        return;
    }
    pointer.down = false;
    GameObject* pressed = pointer.pressed.Get();
    // The data must be built before the reset below, because it copies the pressed object out of
    // the slot. The slot is cleared before the handlers run, so they already see the pointer as
    // released.
    const PointerEventData data = Data(pointer, hit);
    pointer.pressed.Reset();
    Execute<IPointerUpHandler>(pressed, [&data](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
    // Both ends are compared by handler object, not by the graphic hit. Pressing a button's label
    // and releasing on its background both lead up to the button, so it is clicked; releasing
    // elsewhere gives only the pointer-up call.
    if (!cancelled && pressed != nullptr && FindHandler<IPointerClickHandler>(hit) == pressed) {
        Execute<IPointerClickHandler>(pressed, [&data](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
    }
}

void EventSystem::UpdateHover(Pointer& pointer, GameObject* hit) {
    Selectable* now = FindSelectable(hit);
    Selectable* before = pointer.hovered.Get();
    // Moving between graphics under one selectable changes nothing, so it gets no repeated hover
    // calls.
    if (now == before) {
        return;
    }
    if (before != nullptr) {
        before->SetHovered(false);
    }
    if (now != nullptr) {
        now->SetHovered(true);
    }
    pointer.hovered.Reset(now);
}

PointerEventData EventSystem::Data(const Pointer& pointer, GameObject* hit) const {
    return PointerEventData{pointer.id, pointer.position, pointer.pressPosition, hit, pointer.pressed.Get()};
}

EventSystem::Pointer& EventSystem::Slot(int pointerId) {
    Pointer* free = nullptr;
    for (Pointer& pointer : _pointers) {
        if (pointer.used && pointer.id == pointerId) {
            return pointer;
        }
        // Only remembers the free slot and keeps scanning, because the pointer's own slot may come
        // later in the array. Taking the free one at once could give one id two slots.
        if (!pointer.used && free == nullptr) {
            free = &pointer;
        }
    }
    // More pointers than slots: the last slot is shared, which at worst loses a press.
    Pointer& slot = free != nullptr ? *free : _pointers.back();
    slot = Pointer{};
    slot.id = pointerId;
    slot.used = true;
    return slot;
}

const EventSystem::Pointer* EventSystem::Find(int pointerId) const {
    for (const Pointer& pointer : _pointers) {
        if (pointer.used && pointer.id == pointerId) {
            return &pointer;
        }
    }
    return nullptr;
}

// Answers from the last event handled. An id without a slot, such as a finger that has lifted, is
// over nothing.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const Pointer* pointer = Find(pointerId);
    return pointer != nullptr && pointer->over.Get() != nullptr;
}

GameObject* EventSystem::PressedObject(int pointerId) const {
    const Pointer* pointer = Find(pointerId);
    return pointer != nullptr && pointer->down ? pointer->pressed.Get() : nullptr;
}

// Calls no handlers and leaves the current selection as it is.
void EventSystem::Reset() {
    for (Pointer& pointer : _pointers) {
        pointer = Pointer{};
    }
}

}  // namespace engine
