#pragma once

// Which object pairs Bullet's broadphase passes on. Internal to engine/physics.

#include <btBulletDynamicsCommon.h>

namespace engine {

// Layers that collide, never two parts of one body, at least one side that moves, and only
// pairs that can report something (a dynamic body or a trigger).
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

}  // namespace engine
