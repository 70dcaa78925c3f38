/*
 * Holds the active and the persistent scene, switches levels and answers lookups over both.
 * LoadScene only stores a request; ProcessPendingLoad later takes it, builds the new scene on the
 * side and swaps it in if that worked. Lookups walk each tree depth first, parents before
 * children.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

GameObject* FindActiveByName(GameObject& object, std::string_view name) {
    // An inactive object ends the search of its whole subtree, since nothing below it can be
    // active in the hierarchy.
    if (!object.ActiveInHierarchy()) {
        return nullptr;
    }
    if (object.Name() == name) {
        return &object;
    }
    Transform& transform = object.GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        if (GameObject* found = FindActiveByName(transform.GetChild(i).GetGameObject(), name)) {
            return found;
        }
    }
    return nullptr;
}

void CollectActiveWithTag(GameObject& object, std::string_view tag, std::vector<GameObject*>& result,
                          bool firstOnly) {
    // With firstOnly, `result` must come in empty. After the first match every further call
    // returns here at once, so the walk winds down without adding a second.
    if (!object.ActiveInHierarchy() || (firstOnly && !result.empty())) {
        return;
    }
    if (object.CompareTag(tag)) {
        result.push_back(&object);
    }
    Transform& transform = object.GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        CollectActiveWithTag(transform.GetChild(i).GetGameObject(), tag, result, firstOnly);
    }
}

}  // namespace

SceneManager::SceneManager(Engine& engine)
    : _engine(engine),
      _active(std::make_unique<Scene>(engine, "Untitled", "", Scene::State::Running)),
      _persistent(std::make_unique<Scene>(engine, std::string(PERSISTENT_SCENE_NAME), "", Scene::State::Running)) {}

SceneManager::~SceneManager() {
    // Unloading here runs the objects' hooks, which the Scene destructor alone would skip. After
    // an earlier UnloadAll it finds null pointers and does nothing.
    UnloadAll();
}

void SceneManager::SetBuildList(std::vector<std::string> paths) {
    _buildList = std::move(paths);
}

// A path listed twice gives its first position.
int SceneManager::BuildIndexOf(std::string_view path) const {
    for (size_t i = 0; i < _buildList.size(); ++i) {
        if (_buildList[i] == path) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SceneManager::RegisterScene(std::string path, SceneBuilder builder) {
    // Registering a path again replaces its earlier builder.
    _builders[std::move(path)] = std::move(builder);
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= _buildList.size()) {
        Log::Error("Scene with build index {} cannot be loaded: the build list has {} scenes", buildIndex,
                   _buildList.size());
        return false;
    }
    // A refused index returns before this line, so an earlier pending request survives it. The
    // path is copied, so a later SetBuildList does not change what gets loaded.
    _pending = Request{_buildList[static_cast<size_t>(buildIndex)], buildIndex};
    return true;
}

bool SceneManager::LoadScene(std::string_view path) {
    if (path.empty()) {
        Log::Error("Scene load asked for with an empty path");
        return false;
    }
    // A path outside the build list is accepted with index -1; whether it can be built shows only
    // in ProcessPendingLoad.
    _pending = Request{std::string(path), BuildIndexOf(path)};
    return true;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    Transform& root = object.GetTransform().Root();
    GameObject& rootObject = root.GetGameObject();
    if (&rootObject.GetScene() == _persistent.get()) {
        return;
    }
    // The root has no parent, so OnParentChanged moves the whole subtree and appends it to the
    // persistent roots. No hooks run for the move.
    rootObject.GetScene().OnParentChanged(rootObject, *_persistent);
}

GameObject* SceneManager::FindGameObject(std::string_view nameOrPath) const {
    for (const Scene* scene : {_active.get(), _persistent.get()}) {
        if (nameOrPath.find('/') != std::string_view::npos) {
            GameObject* found = scene->FindByPath(nameOrPath);
            if (found != nullptr && found->ActiveInHierarchy()) {
                return found;
            }
            // A path is not also tried as a plain name; the search goes on to the next scene.
            continue;
        }
        for (size_t i = 0; i < scene->RootCount(); ++i) {
            if (GameObject* found = FindActiveByName(scene->GetRoot(i), nameOrPath)) {
                return found;
            }
        }
    }
    return nullptr;
}

GameObject* SceneManager::FindWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const Scene* scene : {_active.get(), _persistent.get()}) {
        for (size_t i = 0; i < scene->RootCount() && found.empty(); ++i) {
            CollectActiveWithTag(scene->GetRoot(i), tag, found, true);
        }
    }
    return found.empty() ? nullptr : found.front();
}

void SceneManager::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& result) const {
    result.clear();
    for (const Scene* scene : {_active.get(), _persistent.get()}) {
        for (size_t i = 0; i < scene->RootCount(); ++i) {
            CollectActiveWithTag(scene->GetRoot(i), tag, result, false);
        }
    }
}

std::string SceneManager::SceneNameOf(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Only the last extension goes: "Levels/Cave.2.scene" gives "Cave.2". A dot in first place is
    // kept, so ".cave" does not become an empty name.
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    return std::string(name);
}

bool SceneManager::Build(Scene& scene, const Request& request, std::string& error) {
    // A registered builder takes precedence over the loader, and its failure is final: the loader
    // is not tried after it.
    const auto builder = _builders.find(request.path);
    if (builder != _builders.end()) {
        return builder->second(scene, error);
    }
    if (_loader) {
        return _loader(scene, request.path, error);
    }
    error = "no scene is registered under this path and no content loader is set";
    return false;
}

void SceneManager::ProcessPendingLoad() {
    if (!_pending) {
        return;
    }
    // The request is taken out and cleared first, so a LoadScene made by a builder, a hook or a
    // SceneLoaded listener stays pending for the next call instead of being wiped.
    const Request request = std::move(*_pending);
    _pending.reset();

    auto scene = std::make_unique<Scene>(_engine, SceneNameOf(request.path), request.path, Scene::State::Building);
    std::string error;
    if (!Build(*scene, request, error)) {
        Log::Error("Scene \"{}\" was not loaded: {}", request.path, error);
        Trace::Event("SceneManager", "LoadFailed").Field("path", request.path).Field("error", error);
        // The half-built scene is deleted on return, without hooks, and the active scene has not
        // been touched.
        return;
    }
    // The old objects' hooks still see the old scene as active. The new scene and its build index
    // are in place before Start, so its own hooks see the new ones.
    TearDown(_active);
    _active = std::move(scene);
    _activeBuildIndex = request.buildIndex;
    Trace::Event("SceneManager", "SceneLoaded")
        .Field("path", _active->Path())
        .Field("name", _active->Name())
        .Field("buildIndex", _activeBuildIndex);
    _active->Start();
    SceneLoaded.Raise(*_active);
    // The level's objects, pools and physics now exist: its busiest moments (a wave at its
    // fullest, every ragdoll falling) take more of the same storage, so it is set aside now.
    ObjectPool::Reserve(ObjectPool::LOAD_HEADROOM);
}

// Takes the owning pointer by reference so that it is null afterwards. The engine is told first,
// while the scene's objects still exist.
void SceneManager::TearDown(std::unique_ptr<Scene>& scene) {
    if (!scene) {
        return;
    }
    _engine.NotifySceneUnloading(*scene);
    scene->DestroyAll();
    scene.reset();
}

void SceneManager::UnloadAll() {
    _pending.reset();
    // The active scene goes first, so the persistent objects are still there while its hooks run.
    TearDown(_active);
    TearDown(_persistent);
}

}  // namespace engine
