#pragma once

// Registers every game component type, so content can place them by name. Call once at start-up.
void RegisterGameComponents();
