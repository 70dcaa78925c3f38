#pragma once

namespace engine {
class ContentValidator;
}

// Adds to `quiver validate` the references the HUD and the panels cannot work without: the health
// bar and crosshair, the crosshair's shooter and image, the pointer template and its parent, the
// drag hint's icons, the weapon picture, the money counters' texts, icons and coin template, and
// each panel's canvas group.
void AddHudContentChecks(engine::ContentValidator& validator);
