#pragma once

#include "engine/core/Component.h"
#include "engine/navigation/NavArea.h"

namespace engine {

// Changes how the geometry of this object and everything below it goes into the navigation mesh:
// leaves it out, or gives it another area. The nearest modifier up the hierarchy wins.
class NavMeshModifier final : public Component {
    QUIVER_COMPONENT(NavMeshModifier)

public:
    static void Reflect(auto& type) {
        type.Field("ignoreFromBuild", &NavMeshModifier::_ignoreFromBuild)
            .Field("overrideArea", &NavMeshModifier::_overrideArea)
            .Field("area", &NavMeshModifier::_area);
    }

    bool IgnoreFromBuild() const { return _ignoreFromBuild; }
    void SetIgnoreFromBuild(bool ignore) { _ignoreFromBuild = ignore; }
    bool OverrideArea() const { return _overrideArea; }
    void SetOverrideArea(bool overrideArea) { _overrideArea = overrideArea; }
    int Area() const { return _area; }
    void SetArea(int area) { _area = area; }

private:
    bool _ignoreFromBuild = false;
    bool _overrideArea = false;
    int _area = NavArea::WALKABLE;
};

}  // namespace engine
