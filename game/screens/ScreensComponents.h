#pragma once

// Registers the component types of the result screens and the fader, so content can place them by
// name.
void RegisterScreensComponents();
