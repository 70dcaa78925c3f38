#include "game/enemies/EnemyBody.h"

#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyShoot.h"

void EnemyBody::Awake() { EnemyBodyBase::Awake(); }
void EnemyBody::Update() {}
void EnemyBody::LoseWeaponInHand(const BodyPart& hand) { EnemyBodyBase::LoseWeaponInHand(hand); }
void EnemyBody::DeadDemonstration() { EnemyBodyBase::DeadDemonstration(); }
void EnemyBody::LosePart(EnemyPartType enemyPartType) { (void)enemyPartType; }
void EnemyBody::Freeze(float time) { (void)time; }
void EnemyBody::Burn(float time) { (void)time; }
void EnemyBody::ForceDead() {}
void EnemyBody::ActivateRagdollDie() {}
void EnemyBody::OffBurn() {}
void EnemyBody::LoseHead() {}
void EnemyBody::LoseLeftHand() {}
void EnemyBody::LoseRightHand() {}
void EnemyBody::LoseLeftLeg() {}
void EnemyBody::LoseRightLeg() {}
void EnemyBody::KillAndBurst() {}
engine::Routine EnemyBody::Dying() { co_return; }
engine::Routine EnemyBody::Freezing() { co_return; }
engine::Routine EnemyBody::BurningRun(float time) { (void)time; co_return; }
engine::Routine EnemyBody::BurnTimer(float time) { (void)time; co_return; }
