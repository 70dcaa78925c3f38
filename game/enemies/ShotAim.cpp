/*
 * Decides whether a shot lands and which world position it flies to. The result of DrawShot is
 * what ShotTarget takes as its hit argument.
 */
#include "game/enemies/ShotAim.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/player/Player.h"

glm::vec3 ShotTarget(const Player& hero, bool hit, engine::Random& rng) {
    if (hit) {
        const engine::Transform* point = hero.HitPoint();
        return point != nullptr ? point->Position() : hero.GetTransform().Position();
    }
    const auto& points = hero.MissPoints();
    if (points.empty()) {
        return hero.GetTransform().Position();
    }
    const int index = rng.Range(0, static_cast<int>(points.size()));
    const engine::Transform* point = points[static_cast<size_t>(index)].Get();
    return point != nullptr ? point->Position() : hero.GetTransform().Position();
}

bool DrawShot(engine::Random& rng, float hitChance, int maxMissCount, int& missCount) {
    // The chance is drawn before the miss count is tested, so each call uses one random value.
    // With maxMissCount 2, two misses bring the count to 2 and the third shot hits.
    const bool hit = rng.Value() <= hitChance || missCount >= maxMissCount;
    missCount = hit ? 0 : missCount + 1;
    return hit;
}
