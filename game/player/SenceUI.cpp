/*
 * Switches a bubble object on and off from the player's SenceOn and SenceOff events; with no
 * player found in Awake it subscribes to nothing.
 */
#include "game/player/SenceUI.h"

#include "engine/core/GameObject.h"
#include "game/player/Player.h"

void SenceUI::Awake() {
    if (Player* hero = Player::Existing()) {
        hero->SenceOn.Subscribe<&SenceUI::On>(this);
        hero->SenceOff.Subscribe<&SenceUI::Off>(this);
    }
}

void SenceUI::On() {
    if (engine::GameObject* bubble = _bubble.Get()) {
        bubble->SetActive(true);
    }
}

void SenceUI::Off() {
    if (engine::GameObject* bubble = _bubble.Get()) {
        bubble->SetActive(false);
    }
}
