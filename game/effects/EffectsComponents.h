#pragma once

// Registers the component types of pooled effects, so content can place them by name.
void RegisterEffectsComponents();
