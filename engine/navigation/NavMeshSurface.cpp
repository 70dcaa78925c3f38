/*
 * Gathers the geometry a navigation mesh is built from and ties the surface to the navigation
 * system. Collection picks the root objects, walks their subtrees and passes each accepted
 * component, with an area id settled on the way, to the provider registered for its type, which
 * receives the shared NavGeometry. Enabling and disabling add the surface to the system and remove
 * it, and a rebuild is only requested from the system, not done here.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavGeometryProviders.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

NavMeshSettings NavMeshSurface::Settings() const {
    NavMeshSettings settings;
    settings.agentRadius = _agentRadius;
    settings.agentHeight = _agentHeight;
    settings.stepHeight = _stepHeight;
    settings.maxSlope = _maxSlope;
    settings.cellSize = _cellSize;
    settings.cellHeight = _cellHeight;
    settings.tileSize = _tileSize;
    settings.maxObstacles = _maxObstacles;
    settings.maxAgents = _maxAgents;
    return settings;
}

void NavMeshSurface::SetSettings(const NavMeshSettings& settings) {
    _agentRadius = settings.agentRadius;
    _agentHeight = settings.agentHeight;
    _stepHeight = settings.stepHeight;
    _maxSlope = settings.maxSlope;
    _cellSize = settings.cellSize;
    _cellHeight = settings.cellHeight;
    _tileSize = settings.tileSize;
    _maxObstacles = settings.maxObstacles;
    _maxAgents = settings.maxAgents;
}

void NavMeshSurface::CollectGeometry(NavGeometry& geometry) const {
    // Reported here because CollectFrom runs once per root and would repeat the message; it
    // applies the same fallback itself.
    if (!NavArea::IsValid(_defaultArea)) {
        Log::Error("NavMeshSurface on '{}': field 'defaultArea' is {}, outside 0..31; using 0", Name(), _defaultArea);
    }
    if (_collectObjects == NavMeshCollectObjects::Children) {
        CollectFrom(GetGameObject(), geometry);
        return;
    }
    const Scene& scene = GetGameObject().GetScene();
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        if (scene.GetRoot(i).ActiveSelf()) {
            CollectFrom(scene.GetRoot(i), geometry);
        }
    }
}

void NavMeshSurface::CollectFrom(const GameObject& root, NavGeometry& geometry) const {
    const int fallbackArea = NavArea::IsValid(_defaultArea) ? _defaultArea : NavArea::WALKABLE;
    root.VisitSubtree(false, [&](Component& component) {
        const NavGeometryProviders::Provider* provider = NavGeometryProviders::Find(component.Type());
        const GameObject& object = component.GetGameObject();
        // The layer tested is that of the component's own object, not of the root.
        if (provider == nullptr || !component.Enabled() || !_layerMask.Contains(object.Layer())) {
            return false;
        }
        // The area is settled from weakest to strongest: surface default, overriding modifier, the
        // source's own. With default 0, modifier 3 and source 5 the result is 5; a source of -1
        // leaves 3, and a source of 40 is reported and also leaves 3.
        int area = fallbackArea;
        if (const NavMeshModifier* modifier = object.GetComponentInParent<NavMeshModifier>()) {
            // Exclusion comes before the source's area is read, so a source with its own area
            // cannot opt back in.
            if (modifier->IgnoreFromBuild()) {
                return false;
            }
            if (modifier->OverrideArea() && NavArea::IsValid(modifier->Area())) {
                area = modifier->Area();
            }
        }
        if (const auto* source = dynamic_cast<const NavMeshSource*>(&component); source != nullptr) {
            if (source->Area() >= 0) {
                if (!NavArea::IsValid(source->Area())) {
                    Log::Error("NavMeshSource on '{}': field 'area' is {}, outside 0..31; using {}", object.Name(),
                               source->Area(), area);
                } else {
                    area = source->Area();
                }
            }
        }
        (*provider)(component, geometry, area);
        return false;
    });
}

void NavMeshSurface::Rebuild() {
    // Without a navigation system the request is dropped silently.
    if (NavigationSystem* system = GetEngine().System<NavigationSystem>()) {
        system->RequestRebuild();
    }
}

void NavMeshSurface::OnEnable() {
    if (NavigationSystem* system = GetEngine().System<NavigationSystem>()) {
        system->AddSurface(*this);
    } else {
        Log::Warning("NavMeshSurface on '{}': no navigation system runs; no mesh is built", Name());
    }
}

void NavMeshSurface::OnDisable() {
    if (NavigationSystem* system = GetEngine().System<NavigationSystem>()) {
        system->RemoveSurface(*this);
    }
}

}  // namespace engine
