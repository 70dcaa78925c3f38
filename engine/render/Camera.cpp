/*
 * Converts between world space and screen pixels using the object's transform and the lens fields,
 * and keeps the enabled cameras in one shared list that OnEnable and OnDisable maintain. The way
 * out goes through ViewMatrix and ProjectionMatrix to pixels; the way back builds an eye-space
 * point from the pixel and its depth. Both take the angle from UsableFieldOfView and the ratio
 * from Aspect, so a change to one direction must be matched in the other.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/ActiveList.h"

namespace engine {
namespace {

// Built on the first call, so it exists before any use. Removal from an ordered list keeps the
// remaining sequence, on which Main's choice depends.
ActiveList<Camera, true>& EnabledList() {
    static ActiveList<Camera, true> list;
    return list;
}

}  // namespace

Camera* Camera::Main() {
    for (Camera* camera : EnabledList().Items()) {
        if (camera->GetGameObject().CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

// This is the live list: enabling or disabling a camera while walking it invalidates the
// iterators.
const std::vector<Camera*>& Camera::AllEnabled() {
    return EnabledList().Items();
}

void Camera::OnEnable() {
    EnabledList().Add(this);
}

void Camera::OnDisable() {
    EnabledList().Remove(this);
}

void Camera::CheckFields(Camera& camera, std::vector<FieldProblem>& problems) {
    // Written as a negated "inside" test so that NaN, which fails both comparisons, is also
    // replaced.
    if (!(camera._fieldOfView >= MIN_FIELD_OF_VIEW && camera._fieldOfView <= MAX_FIELD_OF_VIEW)) {
        problems.push_back({"fieldOfView", fmt::format("{} degrees is outside {} to {}; {} is used", camera._fieldOfView,
                                                       MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW, DEFAULT_FIELD_OF_VIEW)});
        camera._fieldOfView = DEFAULT_FIELD_OF_VIEW;
    }
}

void Camera::SetFieldOfView(float degrees) {
    _fieldOfView = std::clamp(degrees, MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW);
}

// Covers values that skip the setter's clamp, and NaN, which clamp lets through. The setter turns
// 200 into 179; a stored 200 is read here as 60.
float Camera::UsableFieldOfView() const {
    return _fieldOfView >= MIN_FIELD_OF_VIEW && _fieldOfView <= MAX_FIELD_OF_VIEW ? _fieldOfView : DEFAULT_FIELD_OF_VIEW;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // The negations reject NaN too. A refused pair leaves both old planes in place.
    if (!(nearPlane > 0.0f) || !(farPlane > nearPlane)) {
        Log::Error("Camera '{}': clip planes {}..{} ignored (need 0 < near < far)", Name(), nearPlane, farPlane);
        return;
    }
    _nearClipPlane = nearPlane;
    _farClipPlane = farPlane;
}

int Camera::PixelWidth() const {
    return Screen::Width();
}

int Camera::PixelHeight() const {
    return Screen::Height();
}

float Camera::Aspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    // Content may hold values the setters would refuse; keep the matrix finite regardless.
    const float nearPlane = std::max(_nearClipPlane, 1e-4f);
    // The projection divides by far minus near, so far must stay beyond near: 0.3 with a far of 0
    // gives 0.3003.
    const float farPlane = std::max(_farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(UsableFieldOfView()), Aspect(), nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * eye;
    // Behind the camera w is negative; dividing by |w| keeps x and y on the mirrored side, as
    // off-screen pointers expect.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // Maps -1..1 to pixels: ndc.x of 0 on a 540 pixel width gives 270. The eye-space z serves as
    // the depth because the view looks along +Z.
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(PixelWidth()), (ndc.y + 1.0f) * 0.5f * static_cast<float>(PixelHeight()),
            eye.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec2 ndc{screen.x / static_cast<float>(PixelWidth()) * 2.0f - 1.0f,
                        screen.y / static_cast<float>(PixelHeight()) * 2.0f - 1.0f};
    const float tanHalf = std::tan(glm::radians(UsableFieldOfView()) * 0.5f);
    // Half the visible height at depth z is tan(fov / 2) * z: at 60 degrees and depth 10, about
    // 5.77. Aspect widens that for x.
    const glm::vec3 eye{ndc.x * tanHalf * Aspect() * screen.z, ndc.y * tanHalf * screen.z, screen.z};
    const Transform& transform = GetTransform();
    return transform.Position() + transform.Rotation() * eye;
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    const glm::vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, _nearClipPlane});
    // One unit more in depth on the same pixel gives the direction; away from the centre the two
    // points are more than one unit apart, hence the normalize.
    const glm::vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, _nearClipPlane + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace engine
