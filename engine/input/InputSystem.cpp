#include "engine/input/InputSystem.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

InputSystem* g_current = nullptr;
constexpr size_t EVENT_RESERVE = 256;

}  // namespace

InputSystem::InputSystem(Engine& engine) : _engine(engine) {
    assert(g_current == nullptr && "Only one input system may exist at a time");
    g_current = this;
    _events.reserve(EVENT_RESERVE);
    _engine.AddSystem(*this);
}

InputSystem::~InputSystem() {
    _engine.RemoveSystem(*this);
    g_current = nullptr;
}

InputSystem* InputSystem::Current() {
    return g_current;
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
    for (const InputEvent& event : _events) {
        _state.Apply(event);
    }
}

}  // namespace engine
