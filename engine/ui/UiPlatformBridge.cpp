#include "engine/ui/UiPlatformBridge.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

bool ToPointerType(TouchPhase phase, PointerEvent::Type& type) {
    switch (phase) {
        case TouchPhase::Began:
            type = PointerEvent::Type::Down;
            return true;
        case TouchPhase::Moved:
            type = PointerEvent::Type::Move;
            return true;
        case TouchPhase::Ended:
            type = PointerEvent::Type::Up;
            return true;
        case TouchPhase::Canceled:
            type = PointerEvent::Type::Cancel;
            return true;
        case TouchPhase::Stationary:
            return false;
    }
    return false;
}

}  // namespace

UiPlatformBridge::UiPlatformBridge(Engine& engine, UiSystem& ui) : _engine(engine), _ui(ui) {
    _engine.AddSystem(*this);
    _ui.Events().SetPointerSource(this);
}

UiPlatformBridge::~UiPlatformBridge() {
    if (_ui.Events().GetPointerSource() == this) {
        _ui.Events().SetPointerSource(nullptr);
    }
    _engine.RemoveSystem(*this);
}

bool UiPlatformBridge::Poll(PointerEvent& event) {
    const int64_t frame = _engine.GetTime().FrameCount();
    if (frame != _polledFrame) {
        // The first call of a frame takes the frame's touches, already sampled by the input step.
        _polledFrame = frame;
        if (const InputSystem* input = _engine.System<InputSystem>()) {
            const InputState& state = input->State();
            for (int i = 0; i < state.TouchCount(); ++i) {
                const Touch& touch = state.GetTouch(i);
                PointerEvent::Type type;
                if (ToPointerType(touch.phase, type)) {
                    // The mouse, acting as a finger, is the UI's mouse pointer.
                    const int pointer = touch.fingerId == InputState::MOUSE_FINGER_ID ? PointerEvent::MOUSE : touch.fingerId;
                    _pending.Push(type, touch.position, pointer);
                }
            }
        }
    }
    return _pending.Poll(event);
}

void UiPlatformBridge::Render() {
    RenderSystem* renderer = _engine.System<RenderSystem>();
    // Only a renderer with a device draws the overlay; without one the list is not built at all.
    const bool drawn = renderer != nullptr && renderer->Device() != nullptr;
    if (!drawn) {
        _ui.SetDrawListWanted(false);
        return;
    }
    const glm::vec2 screen = Screen::Size();
    if (!_ui.DrawListWanted() || _ui.DrawList().screenSize != screen) {
        // The first drawn frame, or a resize: the UI's own render step ran before this one.
        _ui.SetDrawListWanted(true);
        _ui.SetScreenSize(screen);
        _ui.BuildDrawList();
    }
    const UiDrawList& list = _ui.DrawList();
    Overlay& overlay = renderer->GetOverlay();
    for (const UiDrawList::Batch& batch : list.batches) {
        if (batch.worldSpace) {
            continue;  // World canvases are drawn in the 3D view, not over it.
        }
        const Texture* texture = batch.texture;
        for (uint32_t v = batch.firstVertex; v + 3 < batch.firstVertex + batch.vertexCount; v += 4) {
            const UiDrawList::Vertex& a = list.vertices[v];
            const UiDrawList::Vertex& b = list.vertices[v + 1];
            const UiDrawList::Vertex& c = list.vertices[v + 2];
            const UiDrawList::Vertex& d = list.vertices[v + 3];
            Overlay::Quad quad;
            quad.min = {a.position.x, a.position.y};
            quad.max = {c.position.x, c.position.y};
            // A turned graphic (an edge pointer) keeps its corners; an upright one stays a box.
            if (b.position.y != a.position.y || d.position.x != a.position.x) {
                quad.turned = true;
                quad.corners = {glm::vec2(a.position), glm::vec2(b.position), glm::vec2(c.position), glm::vec2(d.position)};
            }
            quad.uvMin = a.uv;
            quad.uvMax = c.uv;
            quad.color = a.color;
            quad.texture = texture;
            overlay.AddQuad(quad);
        }
    }
}

}  // namespace engine
