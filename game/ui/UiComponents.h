#pragma once

// Registers the component types of buttons and panels, so content can place them by name.
void RegisterUiComponents();
