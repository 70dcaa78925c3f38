#pragma once

namespace engine {
class ContentValidator;
}

// Adds to `quiver validate` the rules the road chase relies on: a road of at least two stretches
// (each with its rigid body) moving at a speed above 0; car waves with their wave, fight positions
// and both ditches; road cars with their driver and parts.
void AddRoadContentChecks(engine::ContentValidator& validator);
