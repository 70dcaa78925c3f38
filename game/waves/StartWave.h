#pragma once

#include "game/waves/Wave.h"

// The opening station: the hero's start pose and, in some levels, the weapon shop. It completes
// itself when activated if _immediatelyStart is set; otherwise it waits for CompleteWave (the
// shop's choice).
class StartWave : public Wave {
    QUIVER_COMPONENT(StartWave)

public:
    static void Reflect(auto& type) {
        Wave::Reflect(type);
        type.Field("_immediatelyStart", &StartWave::_immediatelyStart);
    }

    void ActiveWave() override;
    void CompleteWave() override;

private:
    bool _immediatelyStart = false;
};
