#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ray.h"

namespace engine {

// A perspective camera looking down its object's +Z with +Y up, drawing the whole screen
// (Screen's pixels). Screen points are pixels with (0, 0) at the bottom left and y up; their z is
// the distance in front of the camera along its view direction, in world units (negative behind
// it). Projection and view follow the object's transform (its scale is ignored).
class Camera final : public Component {
    QUIVER_COMPONENT(Camera)

public:
    static void Reflect(auto& type) {
        type.Field("fieldOfView", &Camera::_fieldOfView)
            .Field("nearClipPlane", &Camera::_nearClipPlane)
            .Field("farClipPlane", &Camera::_farClipPlane)
            .Field("backgroundColor", &Camera::_backgroundColor)
            .Field("depth", &Camera::_depth);
    }

    static constexpr float MIN_FIELD_OF_VIEW = 1.0f;
    static constexpr float MAX_FIELD_OF_VIEW = 179.0f;
    static constexpr float DEFAULT_FIELD_OF_VIEW = 60.0f;

    // A field of view from content outside its limits is reported and replaced by the default.
    static void CheckFields(Camera& camera, std::vector<FieldProblem>& problems);

    // The first enabled camera on an active object tagged "MainCamera", in the order cameras were
    // enabled; null when there is none.
    static Camera* Main();
    static const std::vector<Camera*>& AllEnabled();

    // Vertical, in degrees. [Limit: 1..179]
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return _nearClipPlane; }
    float FarClipPlane() const { return _farClipPlane; }
    // [Limit: 0 < near < far]
    void SetClipPlanes(float nearPlane, float farPlane);
    const Color& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }
    // Cameras with a higher depth draw later (over lower ones).
    float Depth() const { return _depth; }

    float Aspect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    glm::mat4 ViewMatrix() const;
    // Left-handed, GL clip depth -1..1.
    glm::mat4 ProjectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // A screen point (x, y in pixels, z metres in front) back to the world.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // From the near plane through the pixel; z of `screen` is ignored.
    Ray ScreenPointToRay(const glm::vec3& screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The field of view the matrices use, inside its limits whatever was written.
    float UsableFieldOfView() const;

    float _fieldOfView = DEFAULT_FIELD_OF_VIEW;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float _depth = 0.0f;
};

}  // namespace engine
