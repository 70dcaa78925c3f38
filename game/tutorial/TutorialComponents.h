#pragma once

// Registers the component types of the tutorial, so content can place them by name.
void RegisterTutorialComponents();
