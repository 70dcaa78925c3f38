#pragma once

#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;

// The hook calls that follow from objects becoming active or inactive, components being enabled,
// added or destroyed. Each change updates the active-in-hierarchy flags of the subtree first and
// then calls hooks, re-checking before each call, so a hook may itself activate, deactivate or
// destroy anything. Scenes that are being built or that hold templates get the flags but no hooks.
class Lifecycle {
public:
    static void SetActive(GameObject& object, bool active);
    static void SetEnabled(Component& component, bool enabled);
    // After a reparent: the object's active-in-hierarchy may have changed.
    static void OnHierarchyActiveMayHaveChanged(GameObject& object, bool wasActive);
    static void ComponentAdded(Component& component);
    // A scene that has been built starts: flags, then every Awake, then every OnEnable.
    static void StartScene(Scene& scene);
    // A subtree just made inside a running scene (Instantiate) comes to life.
    static void StartSubtree(GameObject& root);

    // Destroy at once, with OnDisable and OnDestroy: the end-of-frame half of Destroy.
    static void DestroyObject(GameObject& object);
    static void DestroyComponent(Component& component);

private:
    static void UpdateFlags(GameObject& object, bool parentActive, std::vector<GameObject*>& changed);
    static void Activate(const std::vector<GameObject*>& objects);
    static void Deactivate(const std::vector<GameObject*>& objects);
    static void EnableComponent(Component& component);
    static void DisableComponent(Component& component);
    static bool HooksRun(const GameObject& object);
    static std::vector<GameObject*>& Scratch();
    static void ReleaseScratch();
};

}  // namespace engine
