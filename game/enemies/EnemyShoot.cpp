#include "game/enemies/EnemyShoot.h"

#include "game/enemies/Enemy.h"

void EnemyShoot::Awake() {}
void EnemyShoot::StartShoot() {}
void EnemyShoot::StopShoot() {}
void EnemyShoot::StopShoot(Aggressor& aggressor) { (void)aggressor; StopShoot(); }
void EnemyShoot::PrepareShoot() {}
void EnemyShoot::Shoot() {}
Wave* EnemyShoot::CounterWave() const { return nullptr; }
engine::Routine EnemyShoot::ShootLoop() { co_return; }
