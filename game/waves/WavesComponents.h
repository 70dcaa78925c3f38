#pragma once

// Registers the component types of the wave controller, waves and cover, so content can place them
// by name.
void RegisterWavesComponents();
