#pragma once

// Registers the component types of the in-level display, so content can place them by name.
void RegisterHudComponents();
