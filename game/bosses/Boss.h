#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/aggressors/Aggressor.h"

// The base of the vehicle bosses. A wave starts, counts and waits for a boss as for any
// aggressor; hits reach it through the collider pieces of its model (Vehicle and its kinds),
// which call GetDamage and Freeze here. A concrete boss opens `_canGetDamage` when it is ready to
// be hurt and flashes its meshes on each hit it takes.
class Boss : public Aggressor {
    QUIVER_COMPONENT(Boss)

public:
    static void Reflect(auto& type) {
        Aggressor::Reflect(type);
        type.Field("baseMat", &Boss::baseMat)
            .Field("_playerModel", &Boss::_playerModel)
            .Field("_playerModelSkinnedPart", &Boss::_playerModelSkinnedPart)
            .Field("_hitColor", &Boss::_hitColor)
            .Field("hitColorTime", &Boss::hitColorTime);
    }

    // Aggressor::GetDamage() marks the boss attacked and tells its wave.
    using Aggressor::GetDamage;
    // The boss's damage entry; the concrete boss decides what a hit does.
    virtual void GetDamage(int damage, bool byArrow);
    virtual void Freeze(float time, bool byArrow);

    // Marks the boss dead (once) and writes the boss's death line; concrete bosses call it first
    // from their own Dead.
    void Dead() override;

    // Every mesh of the boss in the hit material for `hitColorTime` seconds of game time. A hit
    // during a flash starts a second one; each restores the normal material when it ends.
    void ShowHit();

    bool CanGetDamage() const { return _canGetDamage; }
    float HitColorTime() const { return hitColorTime; }
    const std::shared_ptr<engine::Material>& NormalMat() const { return normalMat; }
    const std::shared_ptr<engine::Material>& HitMat() const { return hitMat; }

protected:
    void Awake() override;

    // The trace lines every boss writes: a hit offered to it (accepted or not, with the accepted
    // hits so far) and a change of its phase.
    void TraceHit(bool accepted, int hits) const;
    void TracePhase(std::string_view phase) const;

    bool _canGetDamage = false;

private:
    engine::Routine HitColor();
    void SetModelMaterial(const std::shared_ptr<engine::Material>& material);

    std::shared_ptr<engine::Material> baseMat;
    std::vector<engine::Ref<engine::MeshRenderer>> _playerModel;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _playerModelSkinnedPart;
    engine::Color _hitColor = engine::Color::White();
    float hitColorTime = 0.1f;
    std::shared_ptr<engine::Material> normalMat;
    std::shared_ptr<engine::Material> hitMat;
};
