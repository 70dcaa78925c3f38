#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/projectiles/DamageContracts.h"

class RoadCar;

// One piece of a road car's body and the target for arrows: a hit on it is a hit on its car. A
// weak spot (_criticalPart) takes _health hits and then blows the car up. Knocked off, the piece
// flies as a loose body, and a flying piece that strikes another car damages it.
class CarPart : public engine::Component, public IDamagable, public IFreeze {
    QUIVER_COMPONENT(CarPart)

public:
    static void Reflect(auto& type) {
        type.Field("_force", &CarPart::_force)
            .Field("_radius", &CarPart::_radius)
            .Field("_car", &CarPart::_car)
            .Field("_criticalPart", &CarPart::_criticalPart)
            .Field("_health", &CarPart::_health)
            .Field("_notGiveHit", &CarPart::_notGiveHit)
            .Field("_giveCriticalHit", &CarPart::_giveCriticalHit)
            .Field("_mainPart", &CarPart::_mainPart)
            .Field("_parent", &CarPart::_parent);
    }

    // Layer of the objects whose touch on the body shell raises OnCollision.
    static constexpr int COLLISION_LAYER = 7;

    engine::Event<> OnCollision;

    void GetDamage(int damage, bool byArrow) override;
    void GetCriticalDamage(bool byArrow) override;
    void Freeze(float time, bool byArrow) override;

    // Knocks the piece off with a blast of _force around `point`.
    void DestroyPart(const glm::vec3& point);
    // Knocks the piece off with a kick at `point` along the up direction of `forDirection`.
    void DestroyPart(const engine::Transform& point, const engine::Transform& forDirection);
    void PartOff();
    void ReturnRb();

    RoadCar* Car() const { return _car.Get(); }
    bool Destroyed() const { return destroyed; }
    bool CriticalPart() const { return _criticalPart; }
    bool IsMainPart() const { return _mainPart; }
    bool DamageGived() const { return _damageGived; }
    int Health() const { return _health; }

protected:
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void Detach();

    float _force = 500.0f;
    float _radius = 20.0f;
    engine::Ref<RoadCar> _car;
    bool destroyed = false;
    bool _damageGived = false;
    bool _criticalPart = false;
    int _health = 2;
    bool _notGiveHit = false;
    bool _giveCriticalHit = false;
    bool _mainPart = false;
    engine::Ref<engine::Transform> _parent;
    engine::Ref<engine::Rigidbody> _rb;
    float _saveRbMass = 1.0f;
};

// The car's type completes the reflection of _car above; it names CarPart in turn.
#include "game/road/RoadCar.h"  // NOLINT(misc-header-include-cycle)
