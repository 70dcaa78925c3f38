/*
 * Gathers the haptic requests of a frame and plays one of them in LateUpdate. Queue only records
 * the strongest kind so far, so callers may ask as often as they like during their updates. The
 * handler creates its own object when first asked for.
 */
#include "game/services/VibrationHandler.h"

#include "engine/core/SceneObjects.h"
#include "engine/core/Trace.h"
#include "engine/platform/Haptics.h"

namespace {

constexpr int SELECTION_MILLISECONDS = 30;

const char* NameOf(MyHapticTypes type) {
    switch (type) {
        case MyHapticTypes::LightImpact:
            return "LightImpact";
        case MyHapticTypes::Selection:
            return "Selection";
        case MyHapticTypes::Failure:
            return "Failure";
    }
    // Reached only by a value outside the enum, such as one cast from a number.
    return "Unknown";
}

}  // namespace

VibrationHandler& VibrationHandler::Instance() {
    if (!_instance) {
        engine::GameObject& object = engine::CreateGameObject("[Vibration Handler]");
        engine::DontDestroyOnLoad(object);
        _instance = &object.AddComponent<VibrationHandler>();
    }
    return *_instance;
}

void VibrationHandler::Queue(MyHapticTypes hapticType) {
    // The first pulse is taken whatever its rank, because _strongest still holds the last one
    // played: after a Failure (2), a lone LightImpact (0) must still win.
    if (!_queued || static_cast<int>(hapticType) > static_cast<int>(_strongest)) {
        _strongest = hapticType;
    }
    _queued = true;
}

void VibrationHandler::LateUpdate() {
    if (!_queued) {
        return;
    }
    _queued = false;
    engine::Trace::Event("MyVibration", "Haptic").Field("type", NameOf(_strongest));
    switch (_strongest) {
        case MyHapticTypes::Selection:
            // Selection is a plain timed buzz; the other two kinds use the platform layer's
            // patterns.
            engine::Haptics::Vibrate(SELECTION_MILLISECONDS);
            break;
        case MyHapticTypes::LightImpact:
            engine::Haptics::Play(engine::Haptics::Pattern::LightImpact);
            break;
        case MyHapticTypes::Failure:
            engine::Haptics::Play(engine::Haptics::Pattern::Failure);
            break;
    }
}
