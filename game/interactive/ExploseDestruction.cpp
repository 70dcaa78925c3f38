/*
 * Start creates one blast at the chosen centre, then frees each piece and throws it with its own
 * impulse applied at that same centre.
 */
#include "game/interactive/ExploseDestruction.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

void ExploseDestruction::Start() {
    const engine::Transform* point = _explosePoint.Get();
    const glm::vec3 center = point != nullptr ? point->Position() : GetGameObject().GetTransform().Position();
    if (const Explose* blast = _explose.Get()) {
        Explose& copy = engine::Instantiate(*blast, center, engine::rotation::IDENTITY);
        copy.Activate(_damage, _radius, _power, GetComponent<engine::Collider>());
    }
    for (const DestructionPart& part : _objectParts) {
        if (engine::Rigidbody* body = part.Rb()) {
            // A kinematic body ignores forces, so it must be released before the impulse.
            body->SetIsKinematic(false);
            // Direction (0, 3, 4) with force 10 gives an impulse of (0, 6, 8); a zero vector can't
            // be normalised and falls back to straight up.
            const glm::vec3 direction =
                glm::length(part.Direction()) > 0.0f ? glm::normalize(part.Direction()) : glm::vec3(0.0f, 1.0f, 0.0f);
            body->AddForceAtPosition(direction * part.Force(), center, engine::ForceMode::Impulse);
        }
    }
}
