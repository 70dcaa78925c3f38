#pragma once

// Registers the component types of body parts and hand-held weapons, so content can place them by
// name.
void RegisterEnemiesComponents();
