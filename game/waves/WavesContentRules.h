#pragma once

namespace engine {
class ContentValidator;
}

// Adds to `quiver validate` the rules the waves rely on: a wave controller with waves below it,
// each wave with the point where the hero stands.
void AddWavesContentChecks(engine::ContentValidator& validator);
