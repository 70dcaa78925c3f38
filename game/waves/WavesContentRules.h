#pragma once

namespace engine {
class ContentValidator;
}

// Adds to `quiver validate` the rules the waves rely on: a wave controller with waves below it,
// each wave with the point where the hero stands, each point reachable over the navigation mesh
// from the one before.
void AddWavesContentChecks(engine::ContentValidator& validator);
