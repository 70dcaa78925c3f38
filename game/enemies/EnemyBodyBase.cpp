#include "game/enemies/EnemyBodyBase.h"

void EnemyBodyBase::Awake() {}
void EnemyBodyBase::LoseWeaponInHand(const BodyPart& hand) { (void)hand; }
void EnemyBodyBase::DeadDemonstration() {}
void EnemyBodyBase::DestroyBodyPart(const BodyPart& bodyPart) { (void)bodyPart; }
void EnemyBodyBase::ShowHit() {}
engine::Routine EnemyBodyBase::HitFlash() { co_return; }
