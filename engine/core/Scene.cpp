/*
 * Keeps a scene's objects in two lists: an owning array in no fixed order, and an ordered list of
 * the objects without a parent. Each object records its slot in the owning array, so Adopt and
 * Release can take it in or hand it out without a search. Creation adopts the object, then links
 * it under its parent or into the roots; deletion goes children first, unlinks, then releases.
 * Hooks run only through Lifecycle, so functions that don't call it change the tree silently.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, std::string path, State state)
    : _engine(engine), _name(std::move(name)), _path(std::move(path)), _state(state) {}

Scene::~Scene() {
    // Objects still here go without hooks: children before parents, so no transform points at a
    // deleted parent.
    while (!_roots.empty()) {
        // DeleteSubtree takes the object out of _roots, which is what ends this loop.
        DeleteSubtree(*_roots.back());
    }
    assert(_objects.empty() && "Scene objects outside the hierarchy");
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    GameObject& object = CreateGameObjectUnstarted(std::move(name), parent);
    Lifecycle::StartSubtree(object);
    return object;
}

GameObject& Scene::CreateGameObjectUnstarted(std::string name, Transform* parent) {
    assert((parent == nullptr || &parent->GetGameObject().GetScene() == this) && "Parent in another scene");
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& object = *owned;
    Adopt(std::move(owned));
    if (parent != nullptr) {
        // Both sides of the link are written directly: the object is new and in no root list, so
        // there is no old place to leave.
        object._transform->_parent = parent;
        parent->_children.push_back(object._transform);
    } else {
        _roots.push_back(&object);
    }
    return object;
}

GameObject* Scene::FindByPath(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : _roots) {
        // Roots may share a name, so a failed search below one goes on to the next: with two roots
        // "Canvas", "Canvas/HUD" can still be found under the second.
        if (root->Name() != rootName) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root;
        }
        if (Transform* found = root->GetTransform().Find(path.substr(slash + 1))) {
            return &found->GetGameObject();
        }
    }
    return nullptr;
}

void Scene::Start() {
    // Set before the hooks run, so that HooksRun() and IsLoaded() already answer true inside them.
    _state = State::Running;
    Lifecycle::StartScene(*this);
}

void Scene::DestroyAll() {
    _state = State::Unloading;
    // The last root is looked up afresh each round, so a root that a hook adds meanwhile is
    // destroyed too.
    while (!_roots.empty()) {
        Lifecycle::DestroyObject(*_roots.back());
    }
}

void Scene::DeleteSubtree(GameObject& root) {
    Transform& transform = root.GetTransform();
    while (transform.ChildCount() > 0) {
        DeleteSubtree(transform.GetChild(transform.ChildCount() - 1).GetGameObject());
    }
    // Unlinking comes before Release because it needs the object alive and, for a child, its
    // parent too.
    if (transform._parent != nullptr) {
        transform.DetachFromParent();
    } else {
        RemoveRoot(root);
    }
    std::unique_ptr<GameObject> owned = Release(root);
    owned.reset();
}

// Call this on the scene the object was in, once its parent link is already up to date: the link
// decides whether it becomes a root. A root that stays a root of the same scene moves to the end.
void Scene::OnParentChanged(GameObject& object, Scene& newScene) {
    RemoveRoot(object);
    if (&newScene != this) {
        MoveSubtreeTo(object, newScene);
    }
    if (object.GetTransform()._parent == nullptr) {
        newScene._roots.push_back(&object);
    }
}

// Gives RootCount() for an object that is not a root.
size_t Scene::RootIndex(const GameObject& root) const {
    return static_cast<size_t>(std::find(_roots.begin(), _roots.end(), &root) - _roots.begin());
}

void Scene::SetRootIndex(GameObject& root, size_t index) {
    // The index counts places after the removal: with roots A, B, C, moving A to 1 gives B, A, C.
    // Anything past the end means last.
    RemoveRoot(root);
    _roots.insert(_roots.begin() + static_cast<std::ptrdiff_t>(std::min(index, _roots.size())), &root);
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->_scene = this;
    object->_sceneSlot = static_cast<uint32_t>(_objects.size());
    _objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    assert(object._scene == this && _objects[object._sceneSlot].get() == &object && "Object not in this scene");
    const uint32_t slot = object._sceneSlot;
    std::unique_ptr<GameObject> owned = std::move(_objects[slot]);
    // The last object fills the gap: releasing slot 1 of 5 moves the object in slot 4 to slot 1
    // and corrects its _sceneSlot. If the released object is itself last, its entry is already
    // null and must not be written through.
    if (slot + 1 != _objects.size()) {
        _objects[slot] = std::move(_objects.back());
        _objects[slot]->_sceneSlot = slot;
    }
    _objects.pop_back();
    return owned;
}

void Scene::MoveSubtreeTo(GameObject& object, Scene& scene) {
    // Only ownership moves, so `object` stays valid and the parent and child links inside the
    // subtree are untouched.
    scene.Adopt(Release(object));
    Transform& transform = object.GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        MoveSubtreeTo(transform.GetChild(i).GetGameObject(), scene);
    }
}

void Scene::RemoveRoot(GameObject& object) {
    const auto found = std::find(_roots.begin(), _roots.end(), &object);
    if (found != _roots.end()) {
        _roots.erase(found);
    }
}

}  // namespace engine
