#pragma once

// Registers the component types of crates, breakables, dynamite, debris and fire, so content can
// place them by name.
void RegisterInteractiveComponents();
