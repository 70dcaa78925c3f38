#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

class Engine;

// The loaded scenes: one active scene and the persistent one ("DontDestroyOnLoad") whose objects
// outlive loads. A load asked for during a frame runs at the start of the next one: the new scene
// is built first, and only when that succeeded is the old one torn down (OnDisable, OnDestroy)
// and the new one started (Awake, OnEnable), after which SceneLoaded is raised. A scene that fails
// to build is logged and the old scene stays.
class SceneManager {
public:
    // Fills a scene that is being built; false, with `error` set, when it cannot.
    using SceneBuilder = std::function<bool(Scene& scene, std::string& error)>;
    // Builds scenes from content files, by path.
    using SceneLoader = std::function<bool(Scene& scene, const std::string& path, std::string& error)>;

    static constexpr std::string_view PERSISTENT_SCENE_NAME = "DontDestroyOnLoad";

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Build index → scene path; index 0 is the start-up scene.
    void SetBuildList(std::vector<std::string> paths);
    const std::vector<std::string>& BuildList() const { return _buildList; }
    // -1 when the path is not in the build list.
    int BuildIndexOf(std::string_view path) const;

    // A scene made by code rather than read from content (tests, tools).
    void RegisterScene(std::string path, SceneBuilder builder);
    void SetSceneLoader(SceneLoader loader) { _loader = std::move(loader); }

    // Asks for a load at the start of the next frame; false (and logged) for an index outside the
    // build list. A later request in the same frame replaces an earlier one.
    bool LoadScene(int buildIndex);
    bool LoadScene(std::string_view path);
    bool IsLoadPending() const { return _pending.has_value(); }

    Scene& ActiveScene() const { return *_active; }
    const std::string& ActiveSceneName() const { return _active->Name(); }
    // -1 for a scene outside the build list.
    int ActiveSceneBuildIndex() const { return _activeBuildIndex; }
    Scene& PersistentScene() const { return *_persistent; }

    Event<Scene&> SceneLoaded;

    // Moves the object's root, with everything under it, to the persistent scene.
    void DontDestroyOnLoad(GameObject& object);

    // Lookups over the loaded scenes (active first, then persistent), in hierarchy order, seeing
    // active objects only. A name with slashes is a path from a root.
    GameObject* FindGameObject(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& result) const;

    template <typename T>
    T* FindFirstObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        VisitLoaded(includeInactive, [&found](Component& component) {
            found = dynamic_cast<T*>(&component);
            return found != nullptr;
        });
        return found;
    }

    template <typename T>
    void FindObjectsOfType(std::vector<T*>& result, bool includeInactive = false) const {
        result.clear();
        VisitLoaded(includeInactive, [&result](Component& component) {
            if (auto* match = dynamic_cast<T*>(&component)) {
                result.push_back(match);
            }
            return false;
        });
    }

    // Engine side.
    void ProcessPendingLoad();
    void UnloadAll();

private:
    struct Request {
        std::string path;
        int buildIndex = -1;
    };

    template <typename Visit>
    void VisitLoaded(bool includeInactive, Visit&& visit) const {
        for (const Scene* scene : {_active.get(), _persistent.get()}) {
            for (size_t i = 0; i < scene->RootCount(); ++i) {
                const GameObject& root = scene->GetRoot(i);
                if (!includeInactive && !root.ActiveSelf()) {
                    continue;
                }
                bool stop = false;
                root.VisitSubtree(includeInactive, [&](Component& component) {
                    stop = visit(component);
                    return stop;
                });
                if (stop) {
                    return;
                }
            }
        }
    }

    static std::string SceneNameOf(std::string_view path);
    bool Build(Scene& scene, const Request& request, std::string& error);
    void TearDown(std::unique_ptr<Scene>& scene);

    Engine& _engine;
    std::vector<std::string> _buildList;
    std::unordered_map<std::string, SceneBuilder> _builders;
    SceneLoader _loader;
    std::optional<Request> _pending;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    int _activeBuildIndex = -1;
};

}  // namespace engine
