#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerShoot.h"
#include "game/pools/PoolType.h"
#include "game/projectiles/DamageContracts.h"
#include "game/projectiles/Explosions.h"

// Something in a level that reacts to the hero's arrows and to blasts. It announces each
// interaction, so the aggressor wave it stands in sends its enemies into the fight.
class InteractionObjects : public engine::Component {
    QUIVER_COMPONENT(InteractionObjects)

public:
    engine::Event<> OnInteract;

protected:
    void Interact() { OnInteract.Raise(); }
};

// A crate that hands the hero a special bow when an arrow opens it (blasts and fire do not).
class ArrowBox : public InteractionObjects, public IDamagable, public IFreeze {
    QUIVER_COMPONENT(ArrowBox)

public:
    static void Reflect(auto& type) {
        type.Field("_weaponType", &ArrowBox::_weaponType).Field("poolType", &ArrowBox::poolType);
    }

    void GetDamage(int damage, bool byArrow) override;
    void GetCriticalDamage(bool byArrow) override { GetDamage(0, byArrow); }
    void Freeze(float time, bool byArrow) override {
        (void)time;
        GetDamage(0, byArrow);
    }
    void GiveArrowToPlayer();
    void SpawnParticles();

private:
    WeaponType _weaponType = WeaponType::Common;
    PoolType poolType = PoolType::IceBox;
};

// Swaps to its broken model when hit (by arrows too, unless `_canDestroyByBullet` is off).
class BreakableObject : public InteractionObjects, public IDamagable, public IFreeze {
    QUIVER_COMPONENT(BreakableObject)

public:
    static void Reflect(auto& type) {
        type.Field("_object", &BreakableObject::_object)
            .Field("_brokenObject", &BreakableObject::_brokenObject)
            .Field("_canDestroyByBullet", &BreakableObject::_canDestroyByBullet);
    }

    engine::Event<> OnDestroy;

    void GetDamage(int damage, bool byArrow) override;
    void GetCriticalDamage(bool byArrow) override { GetDamage(0, byArrow); }
    void Freeze(float time, bool byArrow) override;
    void Broke();

private:
    engine::Ref<engine::GameObject> _object;
    engine::Ref<engine::GameObject> _brokenObject;
    bool _canDestroyByBullet = true;
};

// Explodes when anything reaches it, once; its blast may set off more dynamite at once.
class Dynamite : public InteractionObjects, public IDamagable, public IFreeze {
    QUIVER_COMPONENT(Dynamite)

public:
    static void Reflect(auto& type) {
        type.Field("_explose", &Dynamite::_explose)
            .Field("_damage", &Dynamite::_damage)
            .Field("_radius", &Dynamite::_radius)
            .Field("_power", &Dynamite::_power);
    }

    void GetDamage(int damage, bool byArrow) override;
    void GetCriticalDamage(bool byArrow) override { GetDamage(0, byArrow); }
    void Freeze(float time, bool byArrow) override {
        (void)time;
        GetDamage(0, byArrow);
    }
    void Explose();
    bool Exploded() const { return _explosed; }

private:
    void Dead();

    engine::Ref<::Explose> _explose;
    int _damage = 5;
    float _radius = 5.0f;
    float _power = 500.0f;
    bool _explosed = false;
};

// Debris that flies apart when the broken model first appears.
class Destruction : public engine::Component {
    QUIVER_COMPONENT(Destruction)

public:
    static void Reflect(auto& type) {
        type.Field("_objectParts", &Destruction::_objectParts)
            .Field("_force", &Destruction::_force)
            .Field("_radius", &Destruction::_radius)
            .Field("randomDirection", &Destruction::randomDirection);
    }

protected:
    void Start() override;

private:
    std::vector<engine::Ref<engine::Rigidbody>> _objectParts;
    float _force = 10.0f;
    float _radius = 1.0f;
    bool randomDirection = false;
};

// A piece of debris thrown by an exploding destruction.
struct DestructionPart {
    engine::Ref<engine::Rigidbody> _rb;
    glm::vec3 _direction{0.0f, 1.0f, 0.0f};
    float _force = 10.0f;

    engine::Rigidbody* Rb() const { return _rb.Get(); }
    const glm::vec3& Direction() const { return _direction; }
    float Force() const { return _force; }

    static void Reflect(auto& type) {
        type.Field("_rb", &DestructionPart::_rb)
            .Field("_direction", &DestructionPart::_direction)
            .Field("_force", &DestructionPart::_force);
    }
};

// A broken model that goes off like a bomb when it first appears, throwing its pieces.
class ExploseDestruction : public engine::Component {
    QUIVER_COMPONENT(ExploseDestruction)

public:
    static void Reflect(auto& type) {
        type.Field("_objectParts", &ExploseDestruction::_objectParts)
            .Field("_explosePoint", &ExploseDestruction::_explosePoint)
            .Field("_explose", &ExploseDestruction::_explose)
            .Field("_damage", &ExploseDestruction::_damage)
            .Field("_radius", &ExploseDestruction::_radius)
            .Field("_power", &ExploseDestruction::_power);
    }

protected:
    void Start() override;

private:
    std::vector<DestructionPart> _objectParts;
    engine::Ref<engine::Transform> _explosePoint;
    engine::Ref<Explose> _explose;
    int _damage = 5;
    float _radius = 5.0f;
    float _power = 500.0f;
};

// A heavy falling thing: whatever damageable it strikes is destroyed at once.
class HeavyPart : public engine::Component {
    QUIVER_COMPONENT(HeavyPart)

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
};

// A burning area: interactive objects that enter it take one point of damage.
class Fire : public engine::Component {
    QUIVER_COMPONENT(Fire)

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
