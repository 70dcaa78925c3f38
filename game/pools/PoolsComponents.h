#pragma once

// Registers the component types of the object pools, so content can place them by name.
void RegisterPoolsComponents();
