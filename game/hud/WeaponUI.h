#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

// Rocks the weapon picture between two angles about `_vec` (from where it stood when enabled),
// each swing 2 × `moveTime` real seconds, for as long as the component is enabled.
class WeaponUI : public engine::Component {
    QUIVER_COMPONENT(WeaponUI)

public:
    static void Reflect(auto& type) {
        type.Field("_weapon", &WeaponUI::_weapon)
            .Field("_firstAngle", &WeaponUI::_firstAngle)
            .Field("_secondAngle", &WeaponUI::_secondAngle)
            .Field("moveTime", &WeaponUI::moveTime)
            .Field("_vec", &WeaponUI::_vec);
    }

    glm::vec3 FirstRotation() const { return _firstRotation; }
    glm::vec3 SecondRotation() const { return _secondRotation; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Transform> _weapon;
    float _firstAngle = 10.0f;
    float _secondAngle = -10.0f;
    float moveTime = 0.3f;
    glm::vec3 _vec{0.0f, 0.0f, 1.0f};
    glm::vec3 _firstRotation{0.0f};
    glm::vec3 _secondRotation{0.0f};
    engine::Tween _swing;
};
