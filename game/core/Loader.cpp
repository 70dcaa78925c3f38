/*
 * Start-up step that asks the running engine's scene manager for build index 1.
 */
#include "game/core/Loader.h"

#include "engine/core/Engine.h"

void Loader::Start() {
    GetEngine().Scenes().LoadScene(1);
}
