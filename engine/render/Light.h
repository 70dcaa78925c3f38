#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldType.h"

namespace engine {

enum class LightShadows : uint8_t { None, Hard, Soft };

template <>
struct EnumTraits<LightShadows> {
    static constexpr EnumEntry entries[] = {{"None", 0}, {"Hard", 1}, {"Soft", 2}};
};

// The sun: a directional light shining along its object's +Z. The renderer uses the first
// enabled light only (one directional light per scene); its shadows come from a shadow map that
// covers RenderSettings::shadowDistance in front of the camera.
class Light final : public Component {
    QUIVER_COMPONENT(Light)

public:
    static void Reflect(auto& type) {
        type.Field("color", &Light::_color)
            .Field("intensity", &Light::_intensity)
            .Field("shadows", &Light::_shadows)
            .Field("shadowStrength", &Light::_shadowStrength);
    }

    static Light* Main();

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    LightShadows Shadows() const { return _shadows; }
    void SetShadows(LightShadows shadows) { _shadows = shadows; }
    // 0: shadows invisible, 1: shadowed surfaces get the ambient light only.
    float ShadowStrength() const { return _shadowStrength; }
    void SetShadowStrength(float strength) { _shadowStrength = strength; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color _color{1.0f, 0.96f, 0.84f, 1.0f};
    float _intensity = 1.0f;
    LightShadows _shadows = LightShadows::Soft;
    float _shadowStrength = 0.8f;
};

}  // namespace engine
