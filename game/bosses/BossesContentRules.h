#pragma once

namespace engine {
class ContentValidator;
}

// The rules the bosses rely on, for `quiver validate`.
void AddBossesContentChecks(engine::ContentValidator& validator);
