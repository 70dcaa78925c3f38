#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/enemies/BodyPart.h"
#include "game/enemies/Ragdoll.h"

// The six parts of a body that can be cut apart, the materials it wears and the bursts that
// take it apart: a part bursts into particles shaped like its own surface, at most once, and can
// no longer be hit. Plain enemies add their rules in EnemyBody; bosses and drivers build on this.
class EnemyBodyBase : public engine::Component {
    QUIVER_COMPONENT(EnemyBodyBase)

public:
    static void Reflect(auto& type) {
        type.Field("_leftLeg", &EnemyBodyBase::_leftLeg)
            .Field("_rightLeg", &EnemyBodyBase::_rightLeg)
            .Field("_leftHand", &EnemyBodyBase::_leftHand)
            .Field("_rightHand", &EnemyBodyBase::_rightHand)
            .Field("_body", &EnemyBodyBase::_body)
            .Field("_head", &EnemyBodyBase::_head)
            .Field("_ragdoll", &EnemyBodyBase::_ragdoll)
            .Field("_particleScale", &EnemyBodyBase::_particleScale)
            .Field("_freezeMaterial", &EnemyBodyBase::_freezeMaterial)
            .Field("_playerModel", &EnemyBodyBase::_playerModel)
            .Field("_hitColor", &EnemyBodyBase::_hitColor)
            .Field("hitColorTime", &EnemyBodyBase::hitColorTime);
    }

    // Drops the weapon held under the hand's first collider, if there is one.
    virtual void LoseWeaponInHand(const BodyPart& hand);
    // The final burst of the whole body: both weapons drop, every part not yet lost bursts.
    virtual void DeadDemonstration();

    // Bursts one part where it is, in the body's current material, and takes its colliders away.
    void DestroyBodyPart(const BodyPart& bodyPart);
    // The hit flash of the boss bodies and drivers.
    void ShowHit();

    const BodyPart& LeftLeg() const { return _leftLeg; }
    const BodyPart& RightLeg() const { return _rightLeg; }
    const BodyPart& LeftHand() const { return _leftHand; }
    const BodyPart& RightHand() const { return _rightHand; }
    const BodyPart& Body() const { return _body; }
    const BodyPart& Head() const { return _head; }
    Ragdoll* GetRagdoll() const { return _ragdoll.Get(); }
    const std::shared_ptr<engine::Material>& CurrentMaterial() const { return _material; }
    const std::shared_ptr<engine::Material>& FreezeMaterial() const { return _freezeMaterial; }
    const std::shared_ptr<engine::Material>& NormalMaterial() const { return _normalMaterial; }
    const std::shared_ptr<engine::Material>& HitMaterial() const { return _hitMaterial; }
    bool IsFrozen() const { return _freeze; }
    bool IsBurning() const { return _burn; }

protected:
    void Awake() override;
    virtual void DoAtHit() {}
    virtual void DoAfterHit() {}

    engine::Routine HitFlash();
    // Puts each part back in the material it had when the body was created (a body may dress its
    // parts differently: skin, jacket, trousers) and makes the normal material current.
    void WearOwnMaterials();

    BodyPart _leftLeg;
    BodyPart _rightLeg;
    BodyPart _leftHand;
    BodyPart _rightHand;
    BodyPart _body;
    BodyPart _head;
    engine::Ref<Ragdoll> _ragdoll;
    float _particleScale = 1.0f;
    std::shared_ptr<engine::Material> _freezeMaterial;
    std::shared_ptr<engine::Material> _normalMaterial;
    std::shared_ptr<engine::Material> _hitMaterial;
    std::shared_ptr<engine::Material> _material;
    std::vector<engine::Ref<engine::Renderer>> _renderers;
    // The material of each entry of `_renderers` and of `_playerModel`, taken when created.
    std::vector<std::shared_ptr<engine::Material>> _ownMaterials;
    std::vector<std::shared_ptr<engine::Material>> _playerModelMaterials;
    bool _freeze = false;
    bool _burn = false;
    engine::RoutineHandle _freezeCor;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _playerModel;
    engine::Color _hitColor = engine::Color::White();
    float hitColorTime = 0.1f;
};
