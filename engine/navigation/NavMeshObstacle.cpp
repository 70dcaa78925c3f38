/*
 * Setters store the new value and mark the obstacle dirty without touching the mesh. Enabling and
 * disabling add it to and remove it from the navigation system, if the engine has one.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include "engine/core/Engine.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

void NavMeshObstacle::SetShape(NavMeshObstacleShape shape) {
    _shape = shape;
    Changed();
}

void NavMeshObstacle::SetCenter(const glm::vec3& center) {
    _center = center;
    Changed();
}

void NavMeshObstacle::SetSize(const glm::vec3& size) {
    _size = size;
    Changed();
}

void NavMeshObstacle::SetRadius(float radius) {
    _radius = radius;
    Changed();
}

void NavMeshObstacle::SetHeight(float height) {
    _height = height;
    Changed();
}

void NavMeshObstacle::SetCarving(bool carving) {
    _carving = carving;
    Changed();
}

void NavMeshObstacle::OnEnable() {
    // Set before registering, so the obstacle arrives marked as changed even if the flag was
    // cleared during an earlier enabled period.
    _dirty = true;
    if (NavigationSystem* system = GetEngine().System<NavigationSystem>()) {
        system->AddObstacle(*this);
    }
}

void NavMeshObstacle::OnDisable() {
    if (NavigationSystem* system = GetEngine().System<NavigationSystem>()) {
        system->RemoveObstacle(*this);
    }
}

void NavMeshObstacle::Changed() {
    _dirty = true;
}

}  // namespace engine
