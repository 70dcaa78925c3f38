#include "game/bosses/Driver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"

void Driver::Freeze(float time) {
    _freeze = true;
    _material = _freezeMaterial;
    SetBodyMaterial(_freezeMaterial);
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetEnabled(false);
    }
    engine::Trace::Event("Driver", "Freeze").Field("name", Name()).Field("seconds", time);
    if (!GetGameObject().ActiveInHierarchy()) {
        return;
    }
    // A second freeze starts its own clock; the thaw of the first must not cut it short.
    if (_freezeCor.IsSet()) {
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
    _material = _normalMaterial;
    SetBodyMaterial(_normalMaterial);
    engine::Trace::Event("Driver", "FreezeOff").Field("name", Name());
}

void Driver::SetBodyMaterial(const std::shared_ptr<engine::Material>& material) {
    for (const auto& entry : _renderers) {
        if (engine::Renderer* renderer = entry.Get()) {
            renderer->SetSharedMaterial(material);
        }
    }
}
