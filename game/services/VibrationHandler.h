#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/MyHapticTypes.h"

// Plays the queued haptic pulses, at most one a frame: after all updates, the highest ranked of
// those queued (LightImpact < Selection < Failure), then the queue is cleared. Made on first use
// on an object "[Vibration Handler]" that survives scene loads.
class VibrationHandler : public engine::Component {
    QUIVER_COMPONENT(VibrationHandler)

public:
    static VibrationHandler& Instance();
    void Queue(MyHapticTypes hapticType);

protected:
    void LateUpdate() override;

private:
    static inline engine::Ref<VibrationHandler> _instance;

    bool _queued = false;
    MyHapticTypes _strongest = MyHapticTypes::LightImpact;
};
