#pragma once

// Registers the component types of arrows and blasts, so content can place them by name.
void RegisterProjectilesComponents();
