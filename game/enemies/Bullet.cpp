#include "game/enemies/Bullet.h"

void Bullet::Awake() {}
void Bullet::StartFly(const glm::vec3& targetPosition, bool isHit, float scale) { (void)targetPosition; (void)isHit; (void)scale; }
void Bullet::EndFly() {}
void Bullet::EndFly(EndReason reason) { (void)reason; }
engine::Routine Bullet::WaitFlyEnd(float time) { (void)time; co_return; }
engine::Routine Bullet::HomingCheck(glm::vec3 targetPosition) { (void)targetPosition; co_return; }
