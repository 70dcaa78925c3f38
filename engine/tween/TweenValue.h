#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"

namespace engine {

// The kinds of value a tween can drive, each carried as four floats and blended component by
// component. Add a specialisation to tween another kind of value.
template <typename T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static glm::vec4 ToVector(float value) { return {value, 0.0f, 0.0f, 0.0f}; }
    static float FromVector(const glm::vec4& vector) { return vector.x; }
};

template <>
struct TweenValue<glm::vec2> {
    static glm::vec4 ToVector(const glm::vec2& value) { return {value, 0.0f, 0.0f}; }
    static glm::vec2 FromVector(const glm::vec4& vector) { return {vector.x, vector.y}; }
};

template <>
struct TweenValue<glm::vec3> {
    static glm::vec4 ToVector(const glm::vec3& value) { return {value, 0.0f}; }
    static glm::vec3 FromVector(const glm::vec4& vector) { return {vector.x, vector.y, vector.z}; }
};

template <>
struct TweenValue<glm::vec4> {
    static glm::vec4 ToVector(const glm::vec4& value) { return value; }
    static glm::vec4 FromVector(const glm::vec4& vector) { return vector; }
};

template <>
struct TweenValue<Color> {
    static glm::vec4 ToVector(const Color& value) { return {value.r, value.g, value.b, value.a}; }
    static Color FromVector(const glm::vec4& vector) { return {vector.x, vector.y, vector.z, vector.w}; }
};

}  // namespace engine
