/*
 * Checks a content folder by really loading it: a temporary Content is set up, the layers are
 * applied, and each file found is sent by extension or "kind" to the loader that would read it in
 * the game. Added checks then run on what parsed or was built. All steps write to one error list,
 * and nothing stops at the first bad file.
 */
#include "engine/content/ContentValidator.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Content files under root, relative to it with '/' separators, in path order; hidden files and
// folders are left out. Links to folders are not followed, so a link loop is never walked; a link
// that leads nowhere (or round in a circle) is reported.
std::vector<std::string> ContentFiles(const std::filesystem::path& root, ContentErrors& errors) {
    std::vector<std::string> files;
    std::error_code status;
    auto it = std::filesystem::recursive_directory_iterator(root, status);
    if (status) {
        errors.Add(root.string(), fmt::format("cannot read the content folder: {}", status.message()));
        return files;
    }
    for (; it != std::filesystem::recursive_directory_iterator(); it.increment(status)) {
        if (status) {
            errors.Add(root.string(), fmt::format("cannot read the content folder: {}", status.message()));
            break;
        }
        const std::string relative = it->path().lexically_relative(root).generic_string();
        std::error_code entryStatus;
        if (it->path().filename().string().starts_with('.')) {
            if (it->is_directory(entryStatus) && !it->is_symlink(entryStatus)) {
                // Has to be called before the next increment, which would otherwise step into the
                // hidden folder; skipping the entry alone would still list its contents.
                it.disable_recursion_pending();
            }
            continue;
        }
        const bool regular = it->is_regular_file(entryStatus);
        if (entryStatus) {
            errors.Add(relative, fmt::format("cannot read: {}", entryStatus.message()));
        } else if (regular) {
            files.push_back(relative);
        }
    }
    // Directory iteration has no fixed order; sorting makes the error list the same on every
    // machine.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

ContentErrors ContentValidator::Validate(Engine& engine, const std::filesystem::path& root) const {
    ContentErrors errors;
    // Install is never called on this Content, so the engine keeps its own scene loader and build
    // list.
    Content content(engine, root);
    // The kinds must be registered before the files are walked, because ValidateFile asks the
    // registry which extensions and kinds exist.
    for (const AssetKindsSetup& setup : _assetKinds) {
        setup(content.Assets());
    }
    ProjectSettings settings;
    // The result can be ignored: Load fills in the built-in layer names before it reads the file,
    // so ApplyLayers has usable names even after a failure.
    settings.Load(root, errors);
    settings.ApplyLayers();
    for (const std::string& file : ContentFiles(root, errors)) {
        ValidateFile(content, file, errors);
    }
    return errors;
}

void ContentValidator::ValidateFile(Content& content, const std::string& file, ContentErrors& errors) const {
    const std::filesystem::path path(file);
    if (path.extension() != ".json") {
        const std::string_view kind = content.Assets().KindForExtension(path.extension().string());
        // Files whose extension belongs to no registered kind are passed over without an error.
        if (!kind.empty()) {
            ValidateAsset(content, kind, file, errors);
        }
        return;
    }
    // Kept apart because a parse that succeeds can still leave errors, such as duplicate keys. A
    // scene file is read again by LoadScene, which reports them, so adding them here too would
    // list them twice.
    ContentErrors parseErrors;
    const std::optional<nlohmann::json> document = JsonFile::Read(content.Root(), file, parseErrors);
    if (!document) {
        errors.Append(parseErrors);
        return;
    }
    const auto kindKey = document->is_object() ? document->find("kind") : document->end();
    // A document that is not an object, a missing key and a "kind" that is not text all become the
    // empty string, which ends in the error for a missing kind.
    const std::string kind = kindKey != document->end() && kindKey->is_string() ? kindKey->get<std::string>() : "";
    if (kind == "scene") {
        ValidateScene(content, file, errors);
    } else if (kind == "template") {
        // A template's own problems are reported as it loads; a cycle is reported where it closes.
        std::string error;
        content.Templates().Get(file, errors, error);
    } else if (kind == "settings" || kind == "levels") {
        // Read with the project settings, which name the level list.
    } else if (content.Assets().HasKind(kind)) {
        ValidateAsset(content, kind, file, errors);
    } else {
        errors.Add(ContentSite{file, {}, "kind"},
                   kind.empty() ? std::string("a content file needs a \"kind\" text")
                                : fmt::format("unknown kind \"{}\"", kind));
    }
    // Reached by each document that parsed, also after an unknown kind or a failed scene or asset.
    for (const FileCheck& check : _fileChecks) {
        check(file, *document, errors);
    }
}

void ContentValidator::ValidateAsset(Content& content, std::string_view kind, const std::string& file,
                                     ContentErrors& errors) const {
    // Load can report problems itself or only return an error text. Comparing the counts adds that
    // text only when the list did not grow, so one failure is not listed twice.
    const size_t before = errors.Count();
    std::string error;
    if (content.Assets().Load(kind, file, errors, error) == nullptr && errors.Count() == before) {
        errors.Add(file, error);
    }
}

void ContentValidator::ValidateScene(Content& content, const std::string& file, ContentErrors& errors) const {
    Scene scene(content.GetEngine(), file, file, Scene::State::Building);
    ContentErrors found;
    const bool loaded = content.LoadScene(scene, file, found);
    // A base scene is read again by every scene built on it: its errors are reported once.
    const size_t before = errors.Count();
    for (const ContentError& error : found.All()) {
        // Adding an error may move the vector's storage, so this iterator is computed afresh for
        // each error. With 5 errors before this scene, only those 5 are searched: a repeat of one
        // of them is dropped, while two equal errors from this scene itself both stay.
        const auto reported = errors.All().begin() + static_cast<std::ptrdiff_t>(before);
        const auto same = [&error](const ContentError& other) {
            return other.file == error.file && other.objectPath == error.objectPath && other.field == error.field &&
                   other.message == error.message;
        };
        if (std::find_if(errors.All().begin(), reported, same) == reported) {
            errors.Add(ContentSite{error.file, error.objectPath, error.field}, error.message);
        }
    }
    // What LoadScene reported is already in the list; the scene checks are skipped because the
    // scene was not built.
    if (!loaded) {
        return;
    }
    for (const SceneCheck& check : _sceneChecks) {
        check(scene, file, errors);
    }
}

}  // namespace engine
