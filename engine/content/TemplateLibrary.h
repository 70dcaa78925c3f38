#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentErrors.h"

namespace engine {

class AssetRegistry;
class Engine;
class GameObject;
class Scene;

// Template files (prefabs), each loaded once into a scene of its own in the Templates state: it
// never runs hooks and lookups never see it. Scene files instance templates from here, and a
// reference field can name a template's root ({"template": "templates/Arrow.json"}) so that game
// code copies it at run time with Instantiate. Templates live as long as the library.
class TemplateLibrary {
public:
    TemplateLibrary(Engine& engine, AssetRegistry& assets);
    ~TemplateLibrary();

    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    // The root object of the template at `path` (relative to the content folder), loading it on
    // first use; its own problems go to `errors`, once. Null, with the reason in `error`, when the
    // file is missing, unreadable, not a template, or includes itself through other templates.
    GameObject* Get(std::string_view path, ContentErrors& errors, std::string& error);

    size_t LoadedCount() const { return _templates.size(); }
    void Clear();

private:
    struct Entry {
        std::unique_ptr<Scene> scene;
        GameObject* root = nullptr;
        std::string failure;
    };

    void Load(const std::string& path, Entry& entry, ContentErrors& errors);

    Engine& _engine;
    AssetRegistry& _assets;
    std::map<std::string, Entry, std::less<>> _templates;
    // Templates being loaded, outermost first: a path found here again is a cycle.
    std::vector<std::string> _loading;
};

}  // namespace engine
