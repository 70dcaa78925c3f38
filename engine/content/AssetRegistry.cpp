/*
 * Finds assets by path, loads them on first use through the loader registered for their kind, and
 * caches failures as well as successes. Load handles the cache and the kind check, while LoadFile
 * fills a new entry and says whether to keep it. Kinds must be registered before the first load
 * that needs them, because a missing loader is remembered as that path's failure until the cache
 * is cleared.
 */
#include "engine/content/AssetRegistry.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/JsonFile.h"

namespace engine {

AssetRegistry::AssetRegistry(std::filesystem::path root) : _root(std::move(root)) {}

void AssetRegistry::RegisterKind(std::string_view kind, Loader loader, std::vector<std::string> extensions) {
    Kind& entry = _kinds[std::string(kind)];
    entry.loader = std::move(loader);
    entry.extensions = std::move(extensions);
}

bool AssetRegistry::HasKind(std::string_view kind) const {
    return _kinds.find(kind) != _kinds.end();
}

// Matches exactly, dot and case included; if two kinds list the same extension, the one whose name
// sorts first wins.
std::string_view AssetRegistry::KindForExtension(std::string_view extension) const {
    for (const auto& [name, kind] : _kinds) {
        for (const std::string& known : kind.extensions) {
            if (known == extension) {
                return name;
            }
        }
    }
    return {};
}

const void* AssetRegistry::Load(std::string_view kind, std::string_view path, ContentErrors& errors,
                                std::string& error, const std::string** cachedPath) {
    auto found = _cache.find(path);
    if (found == _cache.end()) {
        // Cached before loading, so a loader that asks for its own path again finds an entry
        // without an asset and gets null instead of recursing.
        found = _cache.emplace(std::string(path), Entry{std::string(kind), nullptr, {}}).first;
        if (!LoadFile(kind, found->first, found->second, errors)) {
            error = found->second.failure;
            _cache.erase(found);
            return nullptr;
        }
    }
    // Set before the checks below, so a failed field still knows the path it named.
    if (cachedPath != nullptr) {
        *cachedPath = &found->first;
    }
    const Entry& entry = found->second;
    if (entry.kind != kind) {
        error = fmt::format("asset \"{}\" is a {}, not a {}", path, entry.kind, kind);
        return nullptr;
    }
    if (entry.asset == nullptr) {
        error = entry.failure;
        return nullptr;
    }
    return entry.asset.get();
}

bool AssetRegistry::LoadFile(std::string_view kind, const std::string& path, Entry& entry, ContentErrors& errors) {
    const auto known = _kinds.find(kind);
    if (known == _kinds.end()) {
        entry.failure = fmt::format("no loader for asset kind \"{}\"", kind);
        // True keeps the entry, so later requests get the stored reason.
        return true;
    }
    const std::filesystem::path fullPath = _root / path;
    std::error_code status;
    if (path.empty() || !std::filesystem::is_regular_file(fullPath, status)) {
        entry.failure = fmt::format("missing asset \"{}\"", path);
        return true;
    }
    // Preset for the failures below; it also stands when the loader returns null.
    entry.failure = fmt::format("asset \"{}\" failed to load", path);
    std::optional<nlohmann::json> json;
    if (fullPath.extension() == ".json") {
        json = JsonFile::Read(_root, path, errors);
        if (!json) {
            return true;
        }
        const auto fileKind = json->is_object() ? json->find("kind") : json->end();
        if (!json->is_object() || fileKind == json->end() || !fileKind->is_string()) {
            errors.Add(ContentSite{path, {}, "kind"}, "an asset file needs a \"kind\" text");
            return true;
        }
        if (fileKind->get<std::string>() != kind) {
            entry.failure = fmt::format("asset \"{}\" is a {}, not a {}", path, fileKind->get<std::string>(), kind);
            // Not kept, so a later request with the right kind can still load the file.
            return false;
        }
    }
    // The JSON is gone once this method returns, so a loader must not keep the pointer.
    const AssetSource source{path, fullPath, json ? &*json : nullptr, errors, *this};
    try {
        entry.asset = known->second.loader(source);
    } catch (const nlohmann::json::exception& exception) {
        // Loaders may read JSON with at(); a missing key must not take the game down.
        errors.Add(path, fmt::format("cannot load: {}", exception.what()));
        entry.asset.reset();
    }
    return true;
}

}  // namespace engine
