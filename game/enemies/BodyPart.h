#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"
#include "game/enemies/Part.h"

// One of the six parts of an enemy's body: the object that shows it (its renderer and skinned
// mesh, which a burst takes its shape from) and the colliders that arrows reach it by. For a
// hand, the first collider is the one the held weapon hangs under.
struct BodyPart {
    engine::Ref<engine::GameObject> Visual;
    engine::PoolVector<engine::Ref<Part>> Colliders;

    static void Reflect(auto& type) { type.Field("Visual", &BodyPart::Visual).Field("Colliders", &BodyPart::Colliders); }
};
