/*
 * Static accessors over the current engine's key-value store, with nothing cached between calls.
 * Reads supply a default for an absent key, and the setters share one helper that writes and then
 * flushes.
 */
#include "game/core/Statistics.h"

#include "engine/core/Engine.h"
#include "game/core/Constants.h"

namespace {

// Looked up at each call, so no reference to an earlier engine's store is kept.
engine::KeyValueStore& Store() {
    return engine::Engine::Current().Store();
}

void WriteAndFlush(std::string_view key, int value) {
    Store().SetInt(key, value);
    Store().Flush();
}

}  // namespace

int Statistics::PlayerLevel() {
    return static_cast<int>(Store().GetInt(Constants::PlayerPrefsKeyNames::PLAYER_LEVEL, 1));
}

void Statistics::SetPlayerLevel(int level) {
    WriteAndFlush(Constants::PlayerPrefsKeyNames::PLAYER_LEVEL, level);
}

int Statistics::CurrentLevelNumber() {
    return static_cast<int>(Store().GetInt(Constants::PlayerPrefsKeyNames::CURRENT_LEVEL_NUMBER, 0));
}

void Statistics::SetCurrentLevelNumber(int number) {
    WriteAndFlush(Constants::PlayerPrefsKeyNames::CURRENT_LEVEL_NUMBER, number);
}

bool Statistics::AllLevelsCompleted() {
    // Any stored value other than 1 reads as not completed.
    return Store().GetInt(Constants::PlayerPrefsKeyNames::ALL_LEVELS_COMPLETED, 0) == 1;
}

void Statistics::SetAllLevelsCompleted(bool completed) {
    WriteAndFlush(Constants::PlayerPrefsKeyNames::ALL_LEVELS_COMPLETED, completed ? 1 : 0);
}
