#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/TrailRenderer.h"

// For pooled objects with a trail: wipes the trail at the end of the frame the object comes back
// to life in, after the pool has moved it, so no streak joins the old place to the new.
class TrailClear final : public engine::Component {
    QUIVER_COMPONENT(TrailClear)

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine ClearAtEndOfFrame();

    engine::Ref<engine::TrailRenderer> _trailRenderer;
};
