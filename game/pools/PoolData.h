#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// A template with the number of copies to make at start.
struct PoolData {
    engine::Ref<engine::GameObject> Template;
    int StartSpawnAmount = 0;

    static void Reflect(auto& type) {
        type.Field("Template", &PoolData::Template).Field("StartSpawnAmount", &PoolData::StartSpawnAmount);
    }
};
