#pragma once

// Registers the component types of the enemies and their waves, so content can place them by name.
void RegisterAggressorsComponents();
