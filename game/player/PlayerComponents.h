#pragma once

// Registers the component types of the hero, his controls, aim and slow motion, so content can
// place them by name.
void RegisterPlayerComponents();
