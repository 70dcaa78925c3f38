/*
 * Pushes each assigned debris body away from the object's position once, at Start, skipping empty
 * references.
 */
#include "game/interactive/Destruction.h"

#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void Destruction::Start() {
    glm::vec3 center = GetGameObject().GetTransform().Position();
    engine::Random& random = GetEngine().Rng();
    for (const engine::Ref<engine::Rigidbody>& part : _objectParts) {
        engine::Rigidbody* body = part.Get();
        if (body == nullptr) {
            continue;
        }
        glm::vec3 from = center;
        // Each part draws its own origin, up to 1 unit off in x and in y with z kept, so the
        // pieces don't share one centre.
        if (randomDirection) {
            from.x += random.Range(-1.0f, 1.0f);
            from.y += random.Range(-1.0f, 1.0f);
        }
        body->AddExplosionForce(_force, from, _radius, 0.0f, engine::ForceMode::Impulse);
    }
}
