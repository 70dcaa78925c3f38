/*
 * Reads the project settings file and the level list it names, then passes the results to the
 * engine. Load resets the object and sends each top-level key to its own reader, which reports bad
 * entries and keeps the good ones, so one mistake does not lose the rest. Layer names are turned
 * into numbers while loading. ApplyLayers and Apply only write out what Load stored, so Load has
 * to run first.
 */
#include "engine/content/ProjectSettings.h"

#include <charconv>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/JsonFile.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr std::string_view FILE_NAME = ProjectSettings::FILE;

// These numbers must match the slots filled in BuiltInNames. Layer 3 is in neither, so a settings
// file may name it.
bool IsBuiltIn(int layer) {
    return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5;
}

// The slots left empty stand for layers without a name.
std::array<std::string, 32> BuiltInNames() {
    std::array<std::string, 32> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

int LayerIndex(const std::array<std::string, 32>& names, std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i) {
        // An empty name is never found; without this test it would match the first unnamed layer,
        // such as 3.
        if (!name.empty() && names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

bool ProjectSettings::Load(const std::filesystem::path& root, ContentErrors& errors) {
    *this = ProjectSettings();
    // The root and the built-in names are set before anything can fail, so after a failed Load the
    // object has the built-in layers and empty lists, with nothing left from an earlier folder.
    _root = root;
    _layerNames = BuiltInNames();
    const std::optional<json> document = JsonFile::Read(root, FILE_NAME, errors);
    if (!document) {
        return false;
    }
    // The object test comes first because value() throws on other types. A missing "kind" yields
    // null, which differs from "settings" and is refused too.
    if (!document->is_object() || document->value("kind", json()) != "settings") {
        errors.Add(ContentSite{FILE_NAME, {}, "kind"}, "expected an object with \"kind\": \"settings\"");
        return false;
    }
    // nlohmann's default object keeps its keys sorted, so "layers" is visited before "noCollision"
    // whatever their order in the file. ReadNoCollision needs this, since it looks names up in the
    // layers already read; an object type that kept file order would break it.
    for (const auto& [key, value] : document->items()) {
        if (key == "layers") {
            ReadLayers(value, errors);
        } else if (key == "noCollision") {
            ReadNoCollision(value, errors);
        } else if (key == "buildList") {
            ReadScenePaths(value, FILE_NAME, key, _buildList, errors);
        } else if (key == "levelList") {
            ReadLevelList(value, errors);
        } else if (key != "kind") {
            errors.Add(ContentSite{FILE_NAME, {}, key}, "unknown key");
        }
    }
    // Also reported when the key is there but each of its entries was refused. The settings still
    // count as loaded.
    if (!document->contains("buildList") || _buildList.empty()) {
        errors.Add(ContentSite{FILE_NAME, {}, "buildList"}, "the build list needs at least the start-up scene");
    }
    return true;
}

void ProjectSettings::ReadLayers(const json& value, ContentErrors& errors) {
    if (!value.is_object()) {
        errors.Add(ContentSite{FILE_NAME, {}, "layers"}, "expected an object of layer numbers to names");
        return;
    }
    for (const auto& [key, name] : value.items()) {
        const std::string field = fmt::format("layers.{}", key);
        int layer = -1;
        const auto [end, status] = std::from_chars(key.data(), key.data() + key.size(), layer);
        // The end test refuses keys with trailing characters: "3x" parses as 3 but stops before
        // the x. "-1" parses in full and is refused by the range.
        if (status != std::errc() || end != key.data() + key.size() || layer < 0 || layer >= Layers::COUNT) {
            errors.Add(ContentSite{FILE_NAME, {}, field}, "a layer number must be 0..31");
        } else if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
            // Writing a built-in layer with its own name is allowed; only a different name is an
            // error.
            errors.Add(ContentSite{FILE_NAME, {}, field}, "expected a layer name");
        } else if (IsBuiltIn(layer) && name.get_ref<const std::string&>() != _layerNames[static_cast<size_t>(layer)]) {
            errors.Add(ContentSite{FILE_NAME, {}, field},
                       fmt::format("layer {} is built in as \"{}\" and cannot be renamed", layer, _layerNames[static_cast<size_t>(layer)]));
        } else if (const int other = LayerIndex(_layerNames, name.get_ref<const std::string&>()); other >= 0 && other != layer) {
            errors.Add(ContentSite{FILE_NAME, {}, field},
                       fmt::format("layer name \"{}\" is already layer {}", name.get_ref<const std::string&>(), other));
        } else {
            _layerNames[static_cast<size_t>(layer)] = name.get<std::string>();
        }
    }
}

void ProjectSettings::ReadNoCollision(const json& value, ContentErrors& errors) {
    if (!value.is_array()) {
        errors.Add(ContentSite{FILE_NAME, {}, "noCollision"}, "expected a list of layer name pairs");
        return;
    }
    for (size_t i = 0; i < value.size(); ++i) {
        const json& pair = value[i];
        const std::string field = fmt::format("noCollision[{}]", i);
        // The size is tested before the elements are touched, since indexing a const list past its
        // end is not allowed.
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
            errors.Add(ContentSite{FILE_NAME, {}, field}, "expected a pair of layer names");
            continue;
        }
        const int a = LayerIndex(_layerNames, pair[0].get_ref<const std::string&>());
        const int b = LayerIndex(_layerNames, pair[1].get_ref<const std::string&>());
        if (a < 0 || b < 0) {
            // If both names are unknown, only the first is named.
            errors.Add(ContentSite{FILE_NAME, {}, field},
                       fmt::format("unknown layer \"{}\"", (a < 0 ? pair[0] : pair[1]).get_ref<const std::string&>()));
            continue;
        }
        // Stored as layer numbers: ["Water", "UI"] becomes (4, 5).
        _noCollision.emplace_back(a, b);
    }
}

void ProjectSettings::ReadScenePaths(const json& value, std::string_view file, std::string_view field,
                                     std::vector<std::string>& paths, ContentErrors& errors) const {
    if (!value.is_array()) {
        errors.Add(ContentSite{file, {}, field}, "expected a list of scene paths");
        return;
    }
    for (size_t i = 0; i < value.size(); ++i) {
        // Errors name the entry by its place in the file, as "buildList[1]". Refused entries leave
        // no gap in the result: if entry 1 of three is missing, the third path ends up at index 1.
        const std::string at = fmt::format("{}[{}]", field, i);
        std::error_code status;
        if (!value[i].is_string()) {
            errors.Add(ContentSite{file, {}, at}, "expected a scene path");
        } else if (!std::filesystem::is_regular_file(_root / value[i].get<std::string>(), status)) {
            errors.Add(ContentSite{file, {}, at}, fmt::format("missing scene \"{}\"", value[i].get<std::string>()));
        } else {
            paths.push_back(value[i].get<std::string>());
        }
    }
}

void ProjectSettings::ReadLevelList(const json& value, ContentErrors& errors) {
    if (!value.is_string()) {
        errors.Add(ContentSite{FILE_NAME, {}, "levelList"}, "expected the path of the level list file");
        return;
    }
    // Stored before the checks, so the path stays set even when the file turns out to be missing
    // or unusable.
    _levelListFile = value.get<std::string>();
    std::error_code status;
    // Tested before reading so that the error points at the "levelList" key of the settings file;
    // JsonFile::Read would report it against the level list file instead.
    if (!std::filesystem::is_regular_file(_root / _levelListFile, status)) {
        errors.Add(ContentSite{FILE_NAME, {}, "levelList"}, fmt::format("missing level list \"{}\"", _levelListFile));
        return;
    }
    const std::optional<json> document = JsonFile::Read(_root, _levelListFile, errors);
    if (!document) {
        return;
    }
    if (!document->is_object() || document->value("kind", json()) != "levels") {
        errors.Add(ContentSite{_levelListFile, {}, "kind"}, "expected an object with \"kind\": \"levels\"");
        return;
    }
    for (const auto& [key, levels] : document->items()) {
        if (key == "levels") {
            // The paths are taken relative to the content folder, not to the level list file, and
            // errors carry the level list's name.
            ReadScenePaths(levels, _levelListFile, key, _levels, errors);
        } else if (key != "kind") {
            errors.Add(ContentSite{_levelListFile, {}, key}, "unknown key");
        }
    }
}

// Only pairs to be switched off are written here, so clearing pairs set for an earlier folder is
// left to Reset, which must come first. All names are written, the empty ones too.
void ProjectSettings::ApplyLayers() const {
    Layers::Reset();
    for (int layer = 0; layer < Layers::COUNT; ++layer) {
        Layers::SetName(layer, _layerNames[static_cast<size_t>(layer)]);
    }
    for (const auto& [a, b] : _noCollision) {
        Layers::SetCollide(a, b, false);
    }
}

void ProjectSettings::Apply(SceneManager& scenes) const {
    ApplyLayers();
    // The level list is not passed to the scene manager.
    scenes.SetBuildList(_buildList);
}

}  // namespace engine
