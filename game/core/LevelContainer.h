#pragma once

#include <string>
#include <string_view>
#include <vector>

// A scene named by its path in content.
struct SceneReference {
    std::string scenePath;

    const std::string& ScenePath() const { return scenePath; }
    void SetScenePath(std::string path) { scenePath = std::move(path); }
    operator const std::string&() const { return scenePath; }

    static void Reflect(auto& type) { type.Field("scenePath", &SceneReference::scenePath); }
};

struct LevelData {
    SceneReference scene;
    bool isBonusLevel = false;  // Marks a bonus level; nothing reads it yet.

    const SceneReference& Scene() const { return scene; }
    bool IsBonusLevel() const { return isBonusLevel; }

    static void Reflect(auto& type) {
        type.Field("scene", &LevelData::scene).Field("isBonusLevel", &LevelData::isBonusLevel);
    }
};

// The levels in play order: one asset file for the game ("kind": "levelContainer").
struct LevelContainer {
    static constexpr std::string_view AssetKind = "levelContainer";

    std::vector<LevelData> levelDatas;

    const std::vector<LevelData>& LevelDatas() const { return levelDatas; }

    static void Reflect(auto& type) { type.Field("levelDatas", &LevelContainer::levelDatas); }
};
