/*
 * Pairs a blast with a list of pieces, each carrying its own body, direction and force, so the
 * throw is set per piece and isn't computed from the blast's power.
 */
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/projectiles/Explose.h"

// A piece of debris thrown by an exploding destruction.
struct DestructionPart {
    engine::Ref<engine::Rigidbody> _rb;
    // Only the direction counts, since Start normalises it: (0, 1, 0) and (0, 5, 0) throw alike,
    // and the strength comes from _force.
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
    // Optional; when null, the object's own position serves as the centre for both the blast and
    // the pieces.
    engine::Ref<engine::Transform> _explosePoint;
    engine::Ref<Explose> _explose;
    int _damage = 5;
    float _radius = 5.0f;
    float _power = 500.0f;
};
