#pragma once

namespace engine {
class ContentValidator;
}

// Adds to `quiver validate` the rules the hero relies on: his animator, hit point, turning body
// and at least one miss point.
void AddPlayerContentChecks(engine::ContentValidator& validator);
