/*
 * Each enable starts a routine that waits for the end of the frame and then clears the cached
 * trail renderer, if there is one.
 */
#include "game/effects/TrailClear.h"

void TrailClear::Awake() {
    _trailRenderer = GetComponent<engine::TrailRenderer>();
}

void TrailClear::OnEnable() {
    StartRoutine(ClearAtEndOfFrame());
}

engine::Routine TrailClear::ClearAtEndOfFrame() {
    co_await engine::WaitEndOfFrame();
    if (engine::TrailRenderer* trail = _trailRenderer.Get()) {
        trail->Clear();
    }
}
