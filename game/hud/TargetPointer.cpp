/*
 * Points from the screen border towards enemies of the current aggressor wave that are out of
 * view. Start and each OnNextWave call ChooseNewWave, which remembers the wave and adds pointers
 * if it needs more. In each LateUpdate, UpdatePointers projects the enemies, places the pointers
 * and records in _wanted which are needed; LateUpdate then hides the others. _pointers and _wanted
 * grow together, so one index serves both.
 */
#include "game/hud/TargetPointer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Trace.h"
#include "game/enemies/Enemy.h"

TargetPointer::Placement TargetPointer::Place(const glm::vec3& screen, bool behind, bool cameraBelow, glm::vec2 screenSize,
                                              float halfSize) {
    Placement placement;
    const float width = screenSize.x;
    const float height = screenSize.y;
    float x = screen.x;
    float ySource = screen.y;
    float y = screen.y;
    float sign = 1.0f;
    if (behind) {
        // Mirrored back through the centre, so that an enemy behind and to the left gets a pointer
        // on the left.
        x = width - screen.x;
        // Puts the source below the screen so that the direction leans towards the chosen border.
        // On a 1000 by 600 screen with a half size of 20, an enemy behind at (300, 200) gets x
        // 700. With the camera above, the pointer sits at (700, 20) with direction (0, -220); with
        // the camera below, it sits at (700, 580), and the sign turns -780 into 780, which is up.
        ySource = -screen.y;
        y = cameraBelow ? height : 0.0f;
        sign = cameraBelow ? -1.0f : 1.0f;
    } else {
        // Set only for enemies in front, since a point behind the camera can also project inside
        // the screen. The borders themselves count as on screen.
        placement.onScreen = screen.x >= 0.0f && screen.x <= width && screen.y >= 0.0f && screen.y <= height;
    }
    // A pointer wider than the screen sits in the middle rather than failing the clamp.
    const float h = std::min(halfSize, 0.5f * std::min(width, height));
    const float cx = std::clamp(x, h, width - h);
    const float cy = std::clamp(y, h, height - h);
    placement.position = {cx, cy};
    // Measured from the clamped position to the enemy. On a 1000 by 600 screen with a half size of
    // 20, an enemy in front at (1200, 300) gives position (980, 300) and direction (220, 0).
    placement.direction = {sign * (x - cx), sign * (ySource - cy)};
    return placement;
}

void TargetPointer::Start() {
    mainCamera = engine::Camera::Main();
    _waveController = WaveController::Existing();
    ChooseNewWave();
    if (WaveController* controller = _waveController.Get()) {
        controller->OnNextWave.Subscribe<&TargetPointer::ChooseNewWave>(this);
    }
}

void TargetPointer::ChooseNewWave() {
    WaveController* controller = _waveController.Get();
    // A missing controller, no current wave and a wave of another kind all end up as null here.
    auto* wave = controller != nullptr ? dynamic_cast<AggressorWave*>(controller->GetCurrentWave()) : nullptr;
    if (wave == nullptr) {
        _inAgressorWave = false;
        return;
    }
    _aggressorWave = wave;
    _inAgressorWave = true;
    const engine::RectTransform* original = _pointer.Get();
    if (original == nullptr) {
        return;
    }
    // Only the shortfall is made: after a wave of 5, a wave of 3 adds nothing and a wave of 7 adds
    // two.
    while (_pointers.size() < static_cast<size_t>(wave->GetAgressorsCount())) {
        engine::GameObject& copy = engine::Instantiate(original->GetGameObject(), _pointersParent.Get());
        copy.SetActive(false);
        _pointers.emplace_back(copy.GetComponent<engine::RectTransform>());
        // Keeps _wanted as long as _pointers, which the shared index relies on.
        _wanted.push_back(false);
    }
}

bool TargetPointer::IsBehind(const glm::vec3& point) const {
    const engine::Camera* camera = mainCamera.Get();
    if (camera == nullptr) {
        return false;
    }
    const engine::Transform& eye = camera->GetGameObject().GetTransform();
    // Negative when the point lies more than 90 degrees from the view direction. A point exactly
    // level with the eye counts as in front.
    return glm::dot(eye.Forward(), point - eye.Position()) < 0.0f;
}

void TargetPointer::RotatePointer(glm::vec2 direction, engine::RectTransform& pointer) const {
    // With the default offset of 90, a direction straight down (-90 degrees) leaves the pointer
    // unrotated, and one to the right turns it by 90.
    const float angle = glm::degrees(std::atan2(direction.y, direction.x)) + _angleOffset;
    pointer.GetGameObject().GetTransform().SetRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 0.0f, 1.0f)));
}

void TargetPointer::InScreen(engine::RectTransform& pointer) const {
    pointer.GetGameObject().SetActive(false);
}

void TargetPointer::OutScreen(engine::RectTransform& pointer) const {
    pointer.GetGameObject().SetActive(true);
}

void TargetPointer::LateUpdate() {
    if (!_inAgressorWave) {
        return;
    }
    const engine::Camera* camera = mainCamera.Get();
    const AggressorWave* wave = _aggressorWave.Get();
    // When the camera or the wave is gone, no pointer is in use and the loop below hides them all.
    const size_t used = camera != nullptr && wave != nullptr ? UpdatePointers(*camera, *wave) : 0;
    // The rest are hidden; pointers change state only when they must, so a steady view does not
    // toggle objects every frame.
    int shown = 0;
    for (size_t i = 0; i < _pointers.size(); ++i) {
        engine::RectTransform* pointer = _pointers[i].Get();
        if (pointer == nullptr) {
            continue;
        }
        // UpdatePointers refreshes only the entries it reaches, so those from `used` on may be
        // left from an earlier frame and must not be read.
        const bool show = i < used && _wanted[i];
        if (show != pointer->GetGameObject().ActiveSelf()) {
            show ? OutScreen(*pointer) : InScreen(*pointer);
        }
        shown += show ? 1 : 0;
    }
    // _shown starts at -1, so the first pass is traced even when it shows nothing.
    if (shown != _shown) {
        _shown = shown;
        engine::Trace::Event("TargetPointer", "Show").Field("count", shown);
    }
}

size_t TargetPointer::UpdatePointers(const engine::Camera& camera, const AggressorWave& wave) {
    const glm::vec2 screenSize(static_cast<float>(camera.PixelWidth()), static_cast<float>(camera.PixelHeight()));
    const glm::vec3 eye = camera.GetGameObject().GetTransform().Position();
    size_t index = 0;
    for (const engine::Ref<Aggressor>& each : wave.Agresses()) {
        const Aggressor* aggressor = each.Get();
        const Enemy* enemy = aggressor != nullptr ? aggressor->GetComponent<Enemy>() : nullptr;
        if (enemy == nullptr || enemy->EnemyBody() == nullptr) {
            continue;
        }
        // Aggressors that joined after the wave was chosen have no pointer.
        if (index >= _pointers.size()) {
            break;
        }
        // Enemies skipped above take no slot, so those after them move up to earlier pointers.
        const size_t i = index++;
        // Cleared first, so that leaving early for a missing pointer or a visible enemy means
        // hidden.
        _wanted[i] = false;
        engine::RectTransform* pointer = _pointers[i].Get();
        if (pointer == nullptr) {
            continue;
        }
        _target = enemy->EnemyBody();
        const glm::vec3 body = _target.Get()->Position();
        // The offset shifts only the projected point; the tests for behind and below use the body
        // itself.
        const glm::vec3 screen = camera.WorldToScreenPoint(body + _targetOffset);
        const std::array<glm::vec3, 4> corners = pointer->WorldCorners();
        // World corners are used so that the pointer's scale counts towards its size.
        const float halfSize = 0.5f * glm::distance(corners[0], corners[1]);
        const Placement placement = Place(screen, IsBehind(body), eye.y < body.y, screenSize, halfSize);
        if (placement.onScreen) {
            continue;
        }
        _wanted[i] = true;
        // Shown before it is placed: a rectangle coming on lays itself out from its last place.
        if (!pointer->GetGameObject().ActiveSelf()) {
            OutScreen(*pointer);
        }
        RotatePointer(placement.direction, *pointer);
        // Screen canvases draw in hierarchy order; the depth has no say in it.
        pointer->GetGameObject().GetTransform().SetPosition({placement.position, 0.0f});
    }
    return index;
}
