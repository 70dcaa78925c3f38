#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/enemies/ArmorSetType.h"

// Chooses which armour an enemy wears: activates the pieces of the chosen set when created and
// leaves the other sets as the scene has them. It is created before the enemy, which gathers the
// active pieces.
class EnemyArmor : public engine::Component {
    QUIVER_COMPONENT(EnemyArmor)

public:
    static constexpr int CreationPriority = -2;

    static void Reflect(auto& type) {
        type.Field("_armorSetType", &EnemyArmor::_armorSetType)
            .Field("_helmet", &EnemyArmor::_helmet)
            .Field("_lightSet", &EnemyArmor::_lightSet)
            .Field("_fullArmor", &EnemyArmor::_fullArmor);
    }

    ArmorSetType GetArmorSetType() const { return _armorSetType; }

protected:
    void Awake() override;

private:
    ArmorSetType _armorSetType = ArmorSetType::WithoutArmor;
    engine::Ref<engine::GameObject> _helmet;
    engine::PoolVector<engine::Ref<engine::GameObject>> _lightSet;
    engine::PoolVector<engine::Ref<engine::GameObject>> _fullArmor;
};
