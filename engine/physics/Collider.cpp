#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

uint64_t g_nextSequence = 1;

}  // namespace

Collider::Collider() : _sequence(g_nextSequence++) {}

Collider::~Collider() {
    if (_world != nullptr) {
        _world->RemoveCollider(*this);
    }
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger != isTrigger) {
        _isTrigger = isTrigger;
        ShapeChanged();
    }
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->AddCollider(*this);
    }
}

void Collider::OnDisable() {
    if (_world != nullptr) {
        _world->RemoveCollider(*this);
    }
}

void Collider::ShapeChanged() {
    if (_world != nullptr) {
        _world->ColliderChanged(*this);
    }
}

}  // namespace engine
