#pragma once

namespace engine {

// Makes the navigation components nameable in content and registers NavMeshSource as a geometry
// provider for navigation mesh builds.
void RegisterNavigationComponents();

}  // namespace engine
