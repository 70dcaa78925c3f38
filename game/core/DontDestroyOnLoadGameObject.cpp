/*
 * Hands its object to the engine on waking, to be kept.
 */
#include "game/core/DontDestroyOnLoadGameObject.h"

#include "engine/core/SceneObjects.h"

void DontDestroyOnLoadGameObject::Awake() {
    engine::DontDestroyOnLoad(GetGameObject());
}
