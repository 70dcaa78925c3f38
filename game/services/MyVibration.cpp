/*
 * Passes a pulse on to VibrationHandler if the setting allows vibration at that moment.
 */
#include "game/services/MyVibration.h"

#include "game/core/Settings.h"
#include "game/services/VibrationHandler.h"

void MyVibration::Haptic(MyHapticTypes hapticType) {
    if (!Settings::VibrationEnabled()) {
        return;
    }
    VibrationHandler::Instance().Queue(hapticType);
}
