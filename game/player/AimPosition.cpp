/*
 * Projects the aim point to the screen and eases this transform toward it; without a shooter or a
 * main camera it stays put.
 */
#include "game/player/AimPosition.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/player/PlayerShoot.h"

void AimPosition::Update() {
    const PlayerShoot* shoot = _playerShoot.Get();
    const engine::Camera* camera = engine::Camera::Main();
    if (shoot == nullptr || camera == nullptr) {
        return;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(shoot->TargetPoint());
    engine::Transform& transform = GetGameObject().GetTransform();
    // At 0.02 s the share is 0.1, so a gap of 100 closes by 10; the cap prevents overshoot on
    // frames longer than 0.2 s.
    const float share = std::min(1.0f, 5.0f * GetEngine().GetTime().UnscaledDeltaTime());
    const glm::vec3 current = transform.Position();
    transform.SetPosition(current + (screen - current) * share);
}
