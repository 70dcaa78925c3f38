/*
 * Bullet calls these overrides to emit debug geometry. Lines and contact points both end in
 * DebugDraw::AddLine at full opacity, contact points by way of drawLine, while 3D text is dropped.
 * The mode is merely stored and handed back for Bullet to consult.
 */
#pragma once

// Hands Bullet's debug lines to DebugDraw and its warnings to Log. Internal to engine/physics.

#include <btBulletDynamicsCommon.h>

#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"

namespace engine {

class BulletDebugDrawer final : public btIDebugDraw {
public:
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        DebugDraw::AddLine(bullet::ToGlm(from), bullet::ToGlm(to), Color{color.x(), color.y(), color.z(), 1.0f});
    }
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar, int,
                          const btVector3& color) override {
        // A contact shows as a short stroke along its normal: with a unit normal it is 0.2 world
        // units long.
        drawLine(point, point + normal * btScalar(0.2), color);
    }
    void reportErrorWarning(const char* text) override { Log::Warning("Physics: {}", text); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { _mode = mode; }
    int getDebugMode() const override { return _mode; }

private:
    int _mode = DBG_DrawWireframe | DBG_DrawContactPoints | DBG_DrawConstraints;
};

}  // namespace engine
