/*
 * Freezes the driver's pose and look, then restores both after a delay. Freeze applies the state
 * at once and leaves the undoing to the FreezeOff routine, whose handle is kept so that a new
 * freeze can replace the pending thaw.
 */
#include "game/bosses/Driver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"

void Driver::Freeze(float time) {
    _freeze = true;
    _material = _freezeMaterial;
    for (const auto& entry : _renderers) {
        if (engine::Renderer* renderer = entry.Get()) {
            renderer->SetSharedMaterial(_freezeMaterial);
        }
    }
    if (engine::Animator* animator = _animator.Get()) {
        // Disabling the animator is what holds the current pose.
        animator->SetEnabled(false);
    }
    engine::Trace::Event("Driver", "Freeze").Field("name", Name()).Field("seconds", time);
    if (!GetGameObject().ActiveInHierarchy()) {
        return;
    }
    // A second freeze starts its own clock; the thaw of the first must not cut it short.
    if (_freezeCor.IsSet()) {
        // A 3 s freeze at second 0 and another at second 2 thaw at second 5, not 3.
        StopRoutine(_freezeCor);
    }
    _freezeCor = StartRoutine(FreezeOff(time));
}

engine::Routine Driver::FreezeOff(float time) {
    co_await engine::WaitGameSeconds(time);
    _freeze = false;
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetEnabled(true);
    }
    WearOwnMaterials();
    engine::Trace::Event("Driver", "FreezeOff").Field("name", Name());
}
