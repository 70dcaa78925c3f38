#pragma once

// Registers the component types of the game loop, level loading and objects kept across loads, so
// content can place them by name.
void RegisterCoreComponents();
