#pragma once

namespace engine {

// Registers Rigidbody, the colliders and the joints with ComponentRegistry so that content can
// name them. Call once at start-up.
void RegisterPhysicsComponents();

}  // namespace engine
