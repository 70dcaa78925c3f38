#pragma once

// Registers the component types of ads, consent and vibration, so content can place them by name.
void RegisterServicesComponents();
