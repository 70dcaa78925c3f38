#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Morrowfin::Scripts {

// Makes its object survive scene loads; a later copy (one that wakes while the first still lives)
// destroys its own object, so only the first survives.
class DontDestroyOnLoad : public engine::Component {
    QUIVER_COMPONENT(DontDestroyOnLoad)

protected:
    void Awake() override;

private:
    static inline engine::Ref<DontDestroyOnLoad> _instance;
};

}  // namespace Morrowfin::Scripts
