/*
 * Awake records the first instance in a static reference, where a later copy finds it and gives
 * way.
 */
#include "game/core/DontDestroyOnLoad.h"

#include "engine/core/SceneObjects.h"

namespace Morrowfin::Scripts {

void DontDestroyOnLoad::Awake() {
    if (_instance && _instance.Get() != this) {
        engine::Destroy(&GetGameObject());
        return;
    }
    _instance = this;
    engine::DontDestroyOnLoad(GetGameObject());
}

}  // namespace Morrowfin::Scripts
