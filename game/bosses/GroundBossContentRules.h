#pragma once

namespace engine {
class ContentValidator;
}

// The rules the armoured car and the tank rely on, for `quiver validate`.
void AddGroundBossContentChecks(engine::ContentValidator& validator);
