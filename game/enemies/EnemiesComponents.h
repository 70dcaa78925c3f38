#pragma once

// Registers the component types of enemies (body, parts, armour, ragdoll, behaviour, shooting,
// weapons and projectiles), so content can place them by name.
void RegisterEnemiesComponents();
