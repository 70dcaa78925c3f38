#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

// An enemy's hand-held weapon, which drops when the hand holding it is lost.
class Weapon : public engine::Component {
    QUIVER_COMPONENT(Weapon)

public:
    void LoseWeapon();

protected:
    void Awake() override;

private:
    engine::Ref<engine::Rigidbody> _rb;
};
