#include "game/enemies/Enemy.h"

void Enemy::Awake() {}
void Enemy::Start() {}
void Enemy::StartAggro() {}
void Enemy::Dead() { Aggressor::Dead(); }
void Enemy::DeadFinish() {}
void Enemy::GetDamage() {}
void Enemy::LoseArmorPart() {}
void Enemy::StartAttackInFight() {}
void Enemy::StopRunToFightPosition() {}
void Enemy::GetCriticalDamageToArmor(Armor& armor) { (void)armor; }
void Enemy::OnArmorFreeze(float time) { (void)time; }
engine::Routine Enemy::LookAtPlayer(bool needOffset) { (void)needOffset; co_return; }
engine::Routine Enemy::RunToFightPosition() { co_return; }
