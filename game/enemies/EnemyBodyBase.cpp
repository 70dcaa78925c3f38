/*
 * Records at Awake which shared material each body part and each player model mesh wears, then
 * swaps materials for a hit flash and puts them back. The renderer lists and the material lists
 * run in parallel, so an index into one is used for the other. DestroyBodyPart takes one part off
 * the body, and DeadDemonstration runs it over all six once both hands have let go of their
 * weapons.
 */
#include "game/enemies/EnemyBodyBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Rotation.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "game/effects/FxPresenter.h"
#include "game/enemies/Weapon.h"
#include "game/services/MyVibration.h"

namespace {

// Null covers both a part without a visual object and a visual without a renderer, so callers need
// a single check.
engine::Renderer* RendererOf(const BodyPart& part) {
    const engine::GameObject* visual = part.Visual.Get();
    return visual != nullptr ? visual->GetComponent<engine::Renderer>() : nullptr;
}

}  // namespace

void EnemyBodyBase::Awake() {
    if (engine::Renderer* torso = RendererOf(_body)) {
        _normalMaterial = torso->GetSharedMaterial();
    }
    _material = _normalMaterial;
    _renderers.clear();
    for (const BodyPart* part : {&_leftLeg, &_rightLeg, &_leftHand, &_rightHand, &_body, &_head}) {
        // A part without a renderer adds no entry. With one part missing the list holds five
        // entries, so a position in it does not tell which part it is.
        if (engine::Renderer* renderer = RendererOf(*part)) {
            _renderers.emplace_back(renderer);
        }
    }
    _ownMaterials.clear();
    for (const auto& entry : _renderers) {
        _ownMaterials.push_back(entry->GetSharedMaterial());
    }
    _playerModelMaterials.clear();
    for (const auto& model : _playerModel) {
        const engine::SkinnedMeshRenderer* renderer = model.Get();
        // A missing model still adds a null entry. If the second of three is gone, the third keeps
        // index 2 in both lists, which HitFlash relies on.
        _playerModelMaterials.push_back(renderer != nullptr ? renderer->GetSharedMaterial() : nullptr);
    }
    // The flash colour goes on a copy, since setting it on the torso's shared material would tint
    // everything that wears it. A body without a torso material starts from a default one.
    _hitMaterial = std::make_shared<engine::Material>(_normalMaterial ? *_normalMaterial : engine::Material());
    _hitMaterial->SetColor(_hitColor);
}

void EnemyBodyBase::WearOwnMaterials() {
    _material = _normalMaterial;
    for (size_t index = 0; index < _renderers.size(); ++index) {
        if (engine::Renderer* renderer = _renderers[index].Get()) {
            renderer->SetSharedMaterial(_ownMaterials[index]);
        }
    }
}

void EnemyBodyBase::DestroyBodyPart(const BodyPart& bodyPart) {
    engine::GameObject* visual = bodyPart.Visual.Get();
    // An inactive visual marks a part already lost, so a repeated call makes no second burst.
    if (visual == nullptr || !visual->ActiveSelf()) {
        return;
    }
    FxPresenter* effects = FxPresenter::Existing();
    engine::ParticleSystem* burst =
        effects != nullptr ? effects->SpawnEnemyBodyPartFx(visual->GetTransform().Position(), engine::rotation::IDENTITY)
                           : nullptr;
    if (burst != nullptr) {
        engine::Transform& transform = burst->GetTransform();
        transform.SetLocalScale(transform.LocalScale() * _particleScale);
        if (engine::ParticleSystemRenderer* renderer = burst->GetRenderer()) {
            renderer->SetSharedMaterial(_material);
        }
        burst->SetShape(engine::ParticleShape::SkinnedMeshRenderer);
        burst->SetShapeSkinnedMeshRenderer(visual->GetComponent<engine::SkinnedMeshRenderer>());
        burst->Play();
    }
    // Hidden only after the burst has taken its position and its skinned mesh. From here on the
    // check at the top turns further calls away.
    visual->SetActive(false);
    for (const auto& collider : bodyPart.Colliders) {
        if (Part* part = collider.Get()) {
            part->GetGameObject().SetActive(false);
        }
    }
}

void EnemyBodyBase::LoseWeaponInHand(const BodyPart& hand) {
    if (hand.Colliders.empty()) {
        return;
    }
    const Part* holder = hand.Colliders.front().Get();
    if (holder == nullptr) {
        return;
    }
    if (Weapon* weapon = holder->GetGameObject().GetComponentInChildren<Weapon>()) {
        weapon->LoseWeapon();
    }
}

void EnemyBodyBase::DeadDemonstration() {
    // Weapons go first: LoseWeaponInHand looks for them under the hand's collider object, which
    // DestroyBodyPart switches off.
    LoseWeaponInHand(_leftHand);
    LoseWeaponInHand(_rightHand);
    for (const BodyPart* part : {&_leftHand, &_rightHand, &_leftLeg, &_rightLeg, &_body, &_head}) {
        DestroyBodyPart(*part);
    }
    MyVibration::Haptic(MyHapticTypes::Selection);
}

void EnemyBodyBase::ShowHit() {
    DoAtHit();
    for (const auto& model : _playerModel) {
        if (engine::SkinnedMeshRenderer* renderer = model.Get()) {
            renderer->SetSharedMaterial(_hitMaterial);
        }
    }
    StartRoutine(HitFlash());
}

engine::Routine EnemyBodyBase::HitFlash() {
    co_await engine::WaitGameSeconds(hitColorTime);
    DoAfterHit();
    // Read after the wait, so a freeze that began during the flash gets the freeze material
    // instead of being painted over with the normal one.
    if (_freeze) {
        for (const auto& entry : _renderers) {
            if (engine::Renderer* renderer = entry.Get()) {
                renderer->SetSharedMaterial(_freezeMaterial);
            }
        }
    } else {
        // Each mesh goes back to its own material, not the torso's: a head is not a jacket.
        for (size_t index = 0; index < _playerModel.size(); ++index) {
            if (engine::SkinnedMeshRenderer* renderer = _playerModel[index].Get()) {
                renderer->SetSharedMaterial(_playerModelMaterials[index]);
            }
        }
    }
}
