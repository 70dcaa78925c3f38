/*
 * Offers a money action to the developer overlay and polls for it each frame.
 */
#include "game/ui/DevAddMoney.h"

#include "engine/input/Input.h"
#include "engine/render/DeveloperOverlay.h"
#include "game/core/MoneyHandler.h"

void DevAddMoney::Awake() {
    engine::DeveloperOverlay::OfferAction(ACTION);
}

void DevAddMoney::Update() {
    if (!engine::DeveloperOverlay::Shown()) {
        return;
    }
    const bool pressed = engine::DeveloperOverlay::TakeAction(ACTION);
    // Button and key in the same frame still add the amount once.
    if (pressed || engine::Input::GetKeyDown(engine::KeyCode::M)) {
        MoneyHandler::AddMoney(amount);
    }
}
