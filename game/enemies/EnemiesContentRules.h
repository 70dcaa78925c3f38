#pragma once

namespace engine {
class ContentValidator;
}

// The rules enemy bodies, shooting, armour and fighting positions rely on, for `quiver validate`.
void AddEnemiesContentChecks(engine::ContentValidator& validator);
