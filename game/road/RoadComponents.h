#pragma once

// Registers the component types of the road chase, so content can place them by name.
void RegisterRoadComponents();
