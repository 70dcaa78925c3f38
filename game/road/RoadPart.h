#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

// One stretch of the recycled road: its root object, which carries a kinematic rigid body. The
// first child of the root is the surface that things left on the road are put under.
struct RoadPart {
    engine::Ref<engine::Transform> Transform;
    engine::Ref<engine::Rigidbody> _rb;
    // Where the stretch stood in the content's list, for the trace.
    int _index = 0;

    engine::Rigidbody* Rb() const { return _rb.Get(); }
    void SetRb(engine::Rigidbody* rb) { _rb = rb; }

    static void Reflect(auto& type) { type.Field("Transform", &RoadPart::Transform); }
};
