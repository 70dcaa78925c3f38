/*
 * Holds the ends and properties of one link and tells the navigation system when they change. It
 * does not touch the mesh: enabling and disabling register and unregister it, and the setters
 * raise a flag through Changed. The system reads positions and IsLive at its next update.
 */
#include "engine/navigation/OffMeshLink.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

void OffMeshLink::SetStartTransform(Transform* start) {
    _startTransform.Reset(start);
    Changed();
}

void OffMeshLink::SetEndTransform(Transform* end) {
    _endTransform.Reset(end);
    Changed();
}

void OffMeshLink::SetBiDirectional(bool biDirectional) {
    _biDirectional = biDirectional;
    Changed();
}

void OffMeshLink::SetArea(int area) {
    _area = area;
    Changed();
}

// Setting the same value again is ignored, which spares an update of the links.
void OffMeshLink::SetActivated(bool activated) {
    if (_activated != activated) {
        _activated = activated;
        Changed();
    }
}

glm::vec3 OffMeshLink::StartPosition() const {
    const Transform* start = _startTransform.Get();
    return start != nullptr ? start->Position() : GetTransform().Position();
}

glm::vec3 OffMeshLink::EndPosition() const {
    const Transform* end = _endTransform.Get();
    return end != nullptr ? end->Position() : GetTransform().Position();
}

bool OffMeshLink::IsLive() const {
    return IsActiveAndEnabled() && _activated && NavArea::IsValid(_area) && _area != NavArea::NOT_WALKABLE;
}

// A link with a bad area is registered all the same and IsLive keeps it out, so a later SetArea
// can bring it in.
void OffMeshLink::OnEnable() {
    if (!NavArea::IsValid(_area)) {
        Log::Error("OffMeshLink on '{}': field 'area' is {}, outside 0..31; the link is left out", Name(), _area);
    }
    if (NavigationSystem* system = GetEngine().System<NavigationSystem>()) {
        system->AddLink(*this);
    }
}

void OffMeshLink::OnDisable() {
    if (NavigationSystem* system = GetEngine().System<NavigationSystem>()) {
        system->RemoveLink(*this);
    }
}

// A disabled link needs no signal, since AddLink raises the flag when it is enabled.
void OffMeshLink::Changed() {
    if (NavigationSystem* system = GetEngine().System<NavigationSystem>(); system != nullptr && IsActiveAndEnabled()) {
        system->LinksChanged();
    }
}

}  // namespace engine
