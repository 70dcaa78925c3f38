/*
 * Runs the input step of a frame: ages the state, gathers events from the window source and then
 * the timeline, and applies them in that order. The engine must outlive this object, whose
 * destructor calls it.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

constexpr size_t EVENT_RESERVE = 256;

}  // namespace

InputSystem::InputSystem(Engine& engine) : _engine(engine) {
    _events.reserve(EVENT_RESERVE);
    _engine.AddSystem(*this);
}

InputSystem::~InputSystem() {
    _engine.RemoveSystem(*this);
}

void InputSystem::BeginFrame() {
    _state.BeginFrame();
    _events.clear();
    if (_source != nullptr) {
        _source->PollEvents(_events);
    }
    if (_timeline) {
        const Time& time = _engine.GetTime();
        _timeline->Collect(time.FrameCount(), time.RealTime(), Screen::Size(), _events);
    }
    // The recorder learns the frame number before it gets any event, since its entries are stamped
    // with it.
    if (_recorder != nullptr) {
        const Time& time = _engine.GetTime();
        _recorder->BeginFrame(time.FrameCount(), time.UnscaledDeltaSeconds(), Screen::Size());
    }
    for (const InputEvent& event : _events) {
        _state.Apply(event);
        if (_recorder != nullptr) {
            _recorder->Add(event, _state.MouseActsAsTouch());
        }
    }
}

}  // namespace engine
