/*
 * Switches on, once at Awake, the pieces of the armour set chosen for this enemy. Empty references
 * are skipped, and nothing is switched off, so pieces already active in the scene stay active.
 */
#include "game/enemies/EnemyArmor.h"

namespace {

void Activate(const engine::PoolVector<engine::Ref<engine::GameObject>>& pieces) {
    for (const auto& piece : pieces) {
        if (engine::GameObject* object = piece.Get()) {
            object->SetActive(true);
        }
    }
}

}  // namespace

void EnemyArmor::Awake() {
    switch (_armorSetType) {
        case ArmorSetType::WithoutArmor: break;
        case ArmorSetType::OnlyHelmet:
            if (engine::GameObject* helmet = _helmet.Get()) {
                helmet->SetActive(true);
            }
            break;
        case ArmorSetType::LightArmor: Activate(_lightSet); break;
        case ArmorSetType::FullArmor: Activate(_fullArmor); break;
    }
}
