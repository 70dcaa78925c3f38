#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavArea.h"

namespace engine {

// A link between two points of the navigation mesh that the mesh itself does not join: a gap to
// jump, a wall to run along. Paths may cross it (both ways unless one-way); an agent that reaches
// it reports the link and this component as its owner. The ends must lie on the mesh (within
// about two agent radii of its walkable edge), and the link must not be longer than a tile.
// Moving the end transforms has effect when the link is next enabled or activated.
class OffMeshLink final : public Component {
    QUIVER_COMPONENT(OffMeshLink)

public:
    static void Reflect(auto& type) {
        type.Field("startTransform", &OffMeshLink::_startTransform)
            .Field("endTransform", &OffMeshLink::_endTransform)
            .Field("biDirectional", &OffMeshLink::_biDirectional)
            .Field("area", &OffMeshLink::_area)
            .Field("activated", &OffMeshLink::_activated);
    }

    Transform* StartTransform() const { return _startTransform.Get(); }
    Transform* EndTransform() const { return _endTransform.Get(); }
    void SetStartTransform(Transform* start);
    void SetEndTransform(Transform* end);
    bool BiDirectional() const { return _biDirectional; }
    void SetBiDirectional(bool biDirectional);
    // [Limit: 0..31] The game uses 2 for jumps, 3 and 4 for wall runs.
    int Area() const { return _area; }
    void SetArea(int area);
    // A deactivated link stays placed but paths do not use it.
    bool Activated() const { return _activated; }
    void SetActivated(bool activated);

    // The ends in world space; a missing end transform is this object's position.
    glm::vec3 StartPosition() const;
    glm::vec3 EndPosition() const;
    // Whether it takes part in the mesh (enabled, activated, area valid).
    bool IsLive() const;
    // Given by the navigation system while registered.
    uint32_t LinkId() const { return _linkId; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;

    void Changed();

    Ref<Transform> _startTransform;
    Ref<Transform> _endTransform;
    bool _biDirectional = true;
    int _area = NavArea::JUMP;
    bool _activated = true;
    uint32_t _linkId = 0;
};

}  // namespace engine
