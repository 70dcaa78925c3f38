#pragma once

#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/platform/InputEventSource.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputState.h"
#include "engine/input/InputTimeline.h"

namespace engine {

class Engine;

// Samples input once per frame, at the start (BeginFrame phase), from the window's events and
// from a scripted timeline, either or both; with neither it reports no input. Game code reads
// the result through Input. One per engine; it adds itself to the engine and removes itself
// when destroyed.
class InputSystem final : public EngineSystem {
public:
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;

    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Not owned; null detaches.
    void SetEventSource(InputEventSource* source) { _source = source; }
    void SetTimeline(InputTimeline timeline) { _timeline = std::move(timeline); }
    const InputTimeline* Timeline() const { return _timeline ? &*_timeline : nullptr; }
    // Keeps every frame's length and the events applied from here on; not owned, null stops.
    void SetRecorder(InputRecorder* recorder) { _recorder = recorder; }

    InputState& State() { return _state; }
    const InputState& State() const { return _state; }

    void BeginFrame() override;

private:
    Engine& _engine;
    InputEventSource* _source = nullptr;
    std::optional<InputTimeline> _timeline;
    InputRecorder* _recorder = nullptr;
    InputState _state;
    std::vector<InputEvent> _events;
};

}  // namespace engine
