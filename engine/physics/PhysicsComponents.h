#pragma once

namespace engine {

// Registers Rigidbody, the colliders and the joints with ComponentRegistry so that content can
// name them, and the static colliders as walkable geometry for navigation mesh builds. Call once
// at start-up.
void RegisterPhysicsComponents();

}  // namespace engine
