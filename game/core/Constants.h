#pragma once

#include <string_view>

namespace Constants {

// Keys of the saved player statistics in the key-value store.
struct PlayerPrefsKeyNames {
    static constexpr std::string_view PLAYER_LEVEL = "Level";
    static constexpr std::string_view CURRENT_LEVEL_NUMBER = "CurrentLevelNumber";
    static constexpr std::string_view ALL_LEVELS_COMPLETED = "AllLevelsCompleted";
};

struct LayersIds {
    static constexpr int NAME_OBJECT_ID = 8;
};

}  // namespace Constants

namespace Morrowfin::Utils {

struct Tags {
    static constexpr std::string_view Untagged = "Untagged";
    static constexpr std::string_view Respawn = "Respawn";
    static constexpr std::string_view Finish = "Finish";
    static constexpr std::string_view EditorOnly = "EditorOnly";
    static constexpr std::string_view MainCamera = "MainCamera";
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view GameController = "GameController";
};

struct Layers {
    static constexpr std::string_view Default = "Default";
    static constexpr std::string_view TransparentFX = "TransparentFX";
    static constexpr std::string_view IgnoreRaycast = "Ignore Raycast";
    static constexpr std::string_view Water = "Water";
    static constexpr std::string_view UI = "UI";
};

// As the framework stores them: they number the five built-in layers in order, which is not
// their layer number for Water (4) and UI (5).
struct LayersIds {
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 3;
    static constexpr int UI = 4;
};

}  // namespace Morrowfin::Utils

namespace Enums {

enum class Axis { X = 0, Y = 1, Z = 2 };

}  // namespace Enums
