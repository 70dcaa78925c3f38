#pragma once

// Registers the component types of the practice range, so content can place them by name.
void RegisterRangeComponents();
