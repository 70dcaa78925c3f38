#pragma once

#include <functional>

namespace engine {

class Component;
class NavGeometry;
struct ComponentType;

// Which component types give walkable geometry to a navigation mesh build, and how. Each engine
// part that owns geometry (colliders, mesh renderers) registers its types once at start-up; a
// provider adds the component's triangles in world space with the area it is given, and skips
// what it does not count as static. NavMeshSource is registered by the navigation part itself.
class NavGeometryProviders {
public:
    using Provider = std::function<void(const Component& component, NavGeometry& geometry, int area)>;

    // A type registered twice keeps the later provider.
    static void Register(const ComponentType& type, Provider provider);
    static const Provider* Find(const ComponentType& type);
    static void Unregister(const ComponentType& type);
};

}  // namespace engine
