#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/Asset.h"
#include "engine/content/ContentErrors.h"

namespace engine {

class AssetRegistry;

// What an asset loader is given: the file (relative to the content folder, and on disk), its
// parsed JSON for JSON assets (null for other files), where to report problems (with `path` as
// the file) and the registry, for assets that use other assets.
struct AssetSource {
    std::string_view path;
    std::filesystem::path fullPath;
    const nlohmann::json* json = nullptr;
    ContentErrors& errors;
    AssetRegistry& assets;
};

// Asset kinds by name, each with its loader, and the assets loaded so far, cached by path. The
// engine part that owns a kind registers it (a material loader, a mesh loader...), so the content
// loader never changes when a kind is added. JSON asset files carry their kind in a "kind" key;
// other files (fonts, images) are matched to a kind by their extension.
//
// Every asset is loaded once; a file that failed to load is remembered as failed, so its errors
// are reported once. Assets live until Clear() or the registry's destruction.
class AssetRegistry {
public:
    // Returns the asset, or null after adding errors.
    using Loader = std::function<std::shared_ptr<const void>(const AssetSource& source)>;

    explicit AssetRegistry(std::filesystem::path root);

    const std::filesystem::path& Root() const { return _root; }

    // Registers a kind; `extensions` (".ttf") are for files that are not JSON. A kind registered
    // twice keeps the later loader.
    void RegisterKind(std::string_view kind, Loader loader, std::vector<std::string> extensions = {});
    // The same with a typed loader: `std::unique_ptr<T> loader(const AssetSource&)`.
    template <typename T, typename F>
    void RegisterKind(F loader, std::vector<std::string> extensions = {}) {
        RegisterKind(
            T::AssetKind,
            [loader = std::move(loader)](const AssetSource& source) -> std::shared_ptr<const void> {
                return std::shared_ptr<const T>(loader(source));
            },
            std::move(extensions));
    }

    bool HasKind(std::string_view kind) const;
    // The kind registered for a file extension (".ttf"), or empty.
    std::string_view KindForExtension(std::string_view extension) const;

    // The asset of `kind` at `path`, loading it on first use; null when the file is missing, of
    // another kind or broken, with the reason in `error` (the file's own problems go to
    // `errors`, once). `cachedPath`, when given, receives the registry's copy of the path.
    const void* Load(std::string_view kind, std::string_view path, ContentErrors& errors, std::string& error,
                     const std::string** cachedPath = nullptr);

    template <typename T>
    Asset<T> Load(std::string_view path, ContentErrors& errors) {
        std::string error;
        const std::string* cachedPath = nullptr;
        const void* asset = Load(T::AssetKind, path, errors, error, &cachedPath);
        if (asset == nullptr) {
            errors.Add(path, error);
        }
        return Asset<T>(static_cast<const T*>(asset), cachedPath);
    }

    size_t LoadedCount() const { return _cache.size(); }
    void Clear() { _cache.clear(); }

private:
    struct Kind {
        Loader loader;
        std::vector<std::string> extensions;
    };
    struct Entry {
        std::string kind;
        std::shared_ptr<const void> asset;
        // Why the asset is missing, for every field that names it.
        std::string failure;
    };

    // Fills the entry; false when the file is of another kind (which is not cached).
    bool LoadFile(std::string_view kind, const std::string& path, Entry& entry, ContentErrors& errors);

    std::filesystem::path _root;
    std::map<std::string, Kind, std::less<>> _kinds;
    // A map keeps node addresses stable: Asset fields point at its keys.
    std::map<std::string, Entry, std::less<>> _cache;
};

}  // namespace engine
