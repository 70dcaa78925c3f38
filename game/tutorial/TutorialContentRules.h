#pragma once

namespace engine {
class ContentValidator;
}

// Adds to `quiver validate` the rules the tutorial relies on: the panel and its accept button, the
// aim marker's wave and the hand's control.
void AddTutorialContentChecks(engine::ContentValidator& validator);
