#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Transform;

// A scene owns its objects; its roots are kept in order. A scene is built with no hooks running
// (Building), then started, which runs the creation hooks of everything in it (Running). Template
// scenes hold the originals that Instantiate copies: they never run hooks and lookups never see
// them (Templates).
class Scene {
public:
    enum class State { Building, Running, Unloading, Templates };

    Scene(Engine& engine, std::string name, std::string path, State state);
    ~Scene();

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    const std::string& Path() const { return _path; }
    State GetState() const { return _state; }
    bool HooksRun() const { return _state == State::Running || _state == State::Unloading; }
    // Loaded and seen by lookups.
    bool IsLoaded() const { return _state == State::Running; }
    Engine& GetEngine() const { return _engine; }

    // A new active object at the root, or last under `parent` (which must be in this scene).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // The same without running hooks or setting active flags: for code that builds a subtree and
    // then starts it with Lifecycle::StartSubtree.
    GameObject& CreateGameObjectUnstarted(std::string name, Transform* parent = nullptr);

    size_t RootCount() const { return _roots.size(); }
    GameObject& GetRoot(size_t index) const { return *_roots[index]; }
    size_t ObjectCount() const { return _objects.size(); }
    // An object by a path of names from a root, "Canvas/HUD/Crosshair".
    GameObject* FindByPath(std::string_view path) const;

    // Engine side.
    void SetState(State state) { _state = state; }
    void Start();
    // Destroys every object with its hooks (OnDisable, OnDestroy), roots last to first.
    void DestroyAll();
    void DeleteSubtree(GameObject& root);
    void OnParentChanged(GameObject& object, Scene& newScene);
    size_t RootIndex(const GameObject& root) const;
    void SetRootIndex(GameObject& root, size_t index);

private:
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);
    void MoveSubtreeTo(GameObject& object, Scene& scene);
    void RemoveRoot(GameObject& object);

    Engine& _engine;
    std::string _name;
    std::string _path;
    State _state;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
};

}  // namespace engine
