/*
 * Forwards hull collisions to subscribers, but only while the boss can take damage.
 */
#include "game/bosses/Helicopter.h"

#include "game/bosses/Boss.h"

void Helicopter::OnCollisionEnter(const engine::Collision& collision) {
    const ::Boss* boss = _boss.Get();
    if (boss == nullptr || !boss->CanGetDamage() || OnCollision.SubscriberCount() == 0) {
        return;
    }
    // Without contacts, the hull's own position serves as the hit point.
    const glm::vec3 point = collision.contacts.empty() ? GetTransform().Position() : collision.contacts.front().point;
    OnCollision.Raise(collision, point);
}
