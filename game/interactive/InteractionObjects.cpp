/*
 * Holds the reactions of crates, breakables, dynamite, debris, falling parts and fire. An accepted
 * hit raises OnInteract first and then has its effect: a crate gives its weapon, a breakable swaps
 * models, dynamite creates a blast. Fire and HeavyPart are sources of such hits and pass byArrow
 * as false, which a crate ignores and a breakable accepts. The two debris components work apart
 * from hits, giving their impulses at Start.
 */
#include "game/interactive/InteractionObjects.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "game/effects/FxPresenter.h"
#include "game/player/Player.h"

void ArrowBox::GetDamage(int damage, bool byArrow) {
    (void)damage;
    if (!byArrow) {
        return;
    }
    Interact();
    GiveArrowToPlayer();
    SpawnParticles();
    // The destroy request comes last because the particles are placed from this object's
    // transform.
    engine::Destroy(&GetGameObject());
}

void ArrowBox::GiveArrowToPlayer() {
    if (Player* hero = Player::Existing()) {
        if (PlayerShoot* shoot = hero->GetGameObject().GetComponent<PlayerShoot>()) {
            shoot->GiveWeapon(_weaponType);
        }
    }
    // Traced even when no hero or PlayerShoot was found, so this event doesn't prove that a weapon
    // was given.
    engine::Trace::Event("ArrowBox", "GiveArrow").Field("weapon", static_cast<int>(_weaponType));
}

void ArrowBox::SpawnParticles() {
    FxPresenter* effects = FxPresenter::Existing();
    if (effects == nullptr) {
        return;
    }
    const glm::vec3 position = GetGameObject().GetTransform().Position();
    switch (poolType) {
        case PoolType::IceBox: effects->SpawnIceBoxFx(position, engine::rotation::IDENTITY); break;
        case PoolType::FireBox: effects->SpawnFireBoxFx(position, engine::rotation::IDENTITY); break;
        case PoolType::ExploseBox: effects->SpawnExploseBoxFx(position, engine::rotation::IDENTITY); break;
        default: break;  // another pool shows nothing; the crate still opens
    }
}

void BreakableObject::GetDamage(int damage, bool byArrow) {
    (void)damage;
    if (!byArrow || _canDestroyByBullet) {
        Interact();
        Broke();
    }
}

void BreakableObject::Freeze(float time, bool byArrow) {
    (void)time;
    // GetDamage repeats this test, so a change to the rule must be made in both.
    if (!byArrow || _canDestroyByBullet) {
        GetDamage(0, byArrow);
    }
}

void BreakableObject::Broke() {
    // Raised before the swap, so a listener finds both models in their old state.
    OnDestroy.Raise();
    if (engine::GameObject* whole = _object.Get()) {
        whole->SetActive(false);
    }
    if (engine::GameObject* broken = _brokenObject.Get()) {
        broken->SetActive(true);
    }
}

void Dynamite::GetDamage(int damage, bool byArrow) {
    (void)damage;
    (void)byArrow;
    Interact();
    Explose();
}

void Dynamite::Explose() {
    if (_explosed) {
        return;
    }
    // Two charges in reach of each other could trigger one another endlessly if this were set
    // after Activate.
    _explosed = true;
    engine::Trace::Event("Dynamite", "Explose").Field("name", Name());
    if (const ::Explose* blast = _explose.Get()) {
        ::Explose& copy = engine::Instantiate(*blast, GetGameObject().GetTransform().Position(), engine::rotation::IDENTITY);
        copy.Activate(_damage, _radius, _power, GetComponent<engine::Collider>());
    }
    Dead();
}

void Dynamite::Dead() {
    engine::Destroy(&GetGameObject());
}

void Destruction::Start() {
    glm::vec3 center = GetGameObject().GetTransform().Position();
    engine::Random& random = GetEngine().Rng();
    for (const engine::Ref<engine::Rigidbody>& part : _objectParts) {
        engine::Rigidbody* body = part.Get();
        if (body == nullptr) {
            continue;
        }
        // A fresh copy of the centre for each part keeps the random shifts from adding up.
        glm::vec3 from = center;
        if (randomDirection) {
            from.x += random.Range(-1.0f, 1.0f);
            from.y += random.Range(-1.0f, 1.0f);
        }
        body->AddExplosionForce(_force, from, _radius, 0.0f, engine::ForceMode::Impulse);
    }
}

void ExploseDestruction::Start() {
    const engine::Transform* point = _explosePoint.Get();
    const glm::vec3 center = point != nullptr ? point->Position() : GetGameObject().GetTransform().Position();
    if (const Explose* blast = _explose.Get()) {
        Explose& copy = engine::Instantiate(*blast, center, engine::rotation::IDENTITY);
        copy.Activate(_damage, _radius, _power, GetComponent<engine::Collider>());
    }
    for (const DestructionPart& part : _objectParts) {
        if (engine::Rigidbody* body = part.Rb()) {
            body->SetIsKinematic(false);
            // The test avoids dividing by a zero length; the vector (0, 0, 2) with force 10
            // becomes (0, 0, 10).
            const glm::vec3 direction =
                glm::length(part.Direction()) > 0.0f ? glm::normalize(part.Direction()) : glm::vec3(0.0f, 1.0f, 0.0f);
            body->AddForceAtPosition(direction * part.Force(), center, engine::ForceMode::Impulse);
        }
    }
}

void HeavyPart::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject != nullptr) {
        // The lookup asks for the interface itself, so the target needn't be an
        // InteractionObjects, unlike in Fire.
        if (IDamagable* damagable = collision.gameObject->GetComponent<IDamagable>()) {
            damagable->GetCriticalDamage(false);
        }
    }
}

void Fire::OnTriggerEnter(engine::Collider& other) {
    InteractionObjects* interactive = other.GetGameObject().GetComponent<InteractionObjects>();
    // Needed because IDamagable is a base of the concrete classes, not of InteractionObjects; a
    // null input gives null.
    if (auto* damagable = dynamic_cast<IDamagable*>(interactive)) {
        damagable->GetDamage(1, false);
    }
}
