#pragma once

#include "engine/core/Component.h"

// Sits in the start-up scene and starts the chain: before its first frame it loads the scene at
// build index 1, which holds the level loader.
class Loader : public engine::Component {
    QUIVER_COMPONENT(Loader)

protected:
    void Start() override;
};
