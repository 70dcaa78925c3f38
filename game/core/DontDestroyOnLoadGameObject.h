#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Makes its object survive scene loads, with no check for copies.
class DontDestroyOnLoadGameObject : public engine::Component {
    QUIVER_COMPONENT(DontDestroyOnLoadGameObject)

protected:
    void Awake() override;
};
