/*
 * Holds the GLSL sources for the scene, shadow depth, particle, line and overlay passes as vertex
 * and fragment pairs. Varyings must match by name and type within a pair, and attribute locations
 * must match the buffers bound for it. The strings have no #version line, so the code that
 * compiles them must put one in front.
 */
#include "engine/render/Shaders.h"

namespace engine::shaders {

// The model matrix arrives as four columns in locations 3 to 6. The inverse transpose keeps
// normals perpendicular under uneven scale: scaling x by 2 turns (1,1,0) into (0.5,1,0). The
// fragment shader restores unit length.
const char* const SCENE_VERTEX = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_color;

uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;

out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_lightPosition;

void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    v_worldPosition = world.xyz;
    v_normal = transpose(inverse(mat3(model))) * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    v_lightPosition = u_lightViewProjection * world;
    gl_Position = u_viewProjection * world;
}
)";

// Points outside the shadow map count as lit. The depth bias grows from 1.5 to 4.5 times
// u_shadowTexel as a face turns away from the light, and soft shadows average four offset samples.
// Strength 0.6 in full shadow leaves 0.4 of the direct light; ambient light is untouched. Back
// faces flip their normal, so both sides are lit. Fog blends linearly: with a range of 30 to 120,
// a point at 75 m is half fog. The 0.001 minimum avoids dividing by zero when both ends are equal.
const char* const SCENE_FRAGMENT = R"(
precision highp float;
precision highp sampler2DShadow;

in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_lightPosition;

uniform sampler2D u_texture;
uniform sampler2DShadow u_shadowMap;
uniform int u_unlit;
uniform int u_shadows;
uniform int u_softShadows;
uniform float u_shadowStrength;
uniform float u_shadowTexel;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPosition;
uniform int u_fog;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;

out vec4 o_color;

float Sunlight(vec3 normal) {
    if (u_shadows == 0) {
        return 1.0;
    }
    vec3 position = v_lightPosition.xyz / v_lightPosition.w * 0.5 + 0.5;
    if (position.z > 1.0 || position.x < 0.0 || position.x > 1.0 || position.y < 0.0 || position.y > 1.0) {
        return 1.0;
    }
    // Slope-scaled bias keeps lit faces at grazing angles from shadowing themselves.
    float slope = 1.0 - max(dot(normal, u_toLight), 0.0);
    float reference = position.z - u_shadowTexel * (1.5 + 3.0 * slope);
    float light;
    if (u_softShadows != 0) {
        float offset = u_shadowTexel * 0.75;
        light = 0.25 * (texture(u_shadowMap, vec3(position.xy + vec2(-offset, -offset), reference)) +
                        texture(u_shadowMap, vec3(position.xy + vec2(offset, -offset), reference)) +
                        texture(u_shadowMap, vec3(position.xy + vec2(-offset, offset), reference)) +
                        texture(u_shadowMap, vec3(position.xy + vec2(offset, offset), reference)));
    } else {
        light = texture(u_shadowMap, vec3(position.xy, reference));
    }
    return 1.0 - u_shadowStrength * (1.0 - light);
}

void main() {
    vec4 base = texture(u_texture, v_uv) * v_color;
    vec3 color = base.rgb;
    if (u_unlit == 0) {
        vec3 normal = normalize(v_normal);
        if (!gl_FrontFacing) {
            normal = -normal;
        }
        float diffuse = max(dot(normal, u_toLight), 0.0);
        color = base.rgb * (u_ambient + u_lightColor * diffuse * Sunlight(normal));
    }
    if (u_fog != 0) {
        float distanceToCamera = distance(v_worldPosition, u_cameraPosition);
        float amount = clamp((distanceToCamera - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 0.001), 0.0, 1.0);
        color = mix(color, u_fogColor, amount);
    }
    o_color = vec4(color, base.a);
}
)";

// Uses the same locations as SCENE_VERTEX for position and model matrix, so the two can share
// vertex and instance layouts.
const char* const DEPTH_VERTEX = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;

uniform mat4 u_lightViewProjection;

void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    gl_Position = u_lightViewProjection * model * vec4(a_position, 1.0);
}
)";

// Empty on purpose: the depth test writes the depth by itself, and no colour is needed.
const char* const DEPTH_FRAGMENT = R"(
precision mediump float;
void main() {
}
)";

// Spreads each corner along the camera's axes, scaled by the size in w. The fragment shader
// expects corners from -0.5 to 0.5, so the size is the full width of the quad.
const char* const PARTICLE_VERTEX = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_positionSize;
layout(location = 2) in vec4 a_color;

uniform mat4 u_viewProjection;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;

out vec2 v_corner;
out vec4 v_color;

void main() {
    vec3 world = a_positionSize.xyz + (u_cameraRight * a_corner.x + u_cameraUp * a_corner.y) * a_positionSize.w;
    v_corner = a_corner;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// Without blending, alpha below 0.5 is cut away. An untextured spot of alpha 1 fades to 0.5 at
// 0.45 from the centre, so it then becomes a hard disc of that radius.
const char* const PARTICLE_FRAGMENT = R"(
precision mediump float;

in vec2 v_corner;
in vec4 v_color;

uniform sampler2D u_texture;
uniform int u_hasTexture;
uniform int u_blend;

out vec4 o_color;

void main() {
    vec4 color = v_color;
    if (u_hasTexture != 0) {
        color *= texture(u_texture, v_corner + 0.5);
    } else {
        // A round spot with a soft rim.
        color.a *= 1.0 - smoothstep(0.4, 0.5, length(v_corner));
    }
    if (u_blend == 0 && color.a < 0.5) {
        discard;
    }
    o_color = color;
}
)";

// Positions are already in world space, so there is no model matrix.
const char* const LINE_VERTEX = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;

uniform mat4 u_viewProjection;

out vec4 v_color;

void main() {
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

const char* const LINE_FRAGMENT = R"(
precision mediump float;

in vec4 v_color;
out vec4 o_color;

void main() {
    o_color = v_color;
}
)";

// Maps pixels to clip space: on a 1920 x 1080 screen, (960, 540) lands at (0, 0). Pixel y = 0 is
// the bottom edge, so y grows upwards.
const char* const OVERLAY_VERTEX = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;

uniform vec2 u_screenSize;

out vec2 v_uv;
out vec4 v_color;

void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture is always sampled, so plain coloured quads need a white one bound.
const char* const OVERLAY_FRAGMENT = R"(
precision mediump float;

in vec2 v_uv;
in vec4 v_color;

uniform sampler2D u_texture;

out vec4 o_color;

void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

}  // namespace engine::shaders
