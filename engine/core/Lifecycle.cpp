/*
 * Turns changes of active and enabled state into Awake, OnEnable, OnDisable and OnDestroy calls. A
 * change first rewrites the flags of a subtree and gathers the objects whose flag flipped; their
 * components are then copied into a scratch list and walked, parents before children.
 * Per-component flags record which hooks have run, and they are set or cleared before the hook
 * itself, so nested changes made by a hook don't repeat it. Enabled components go on to the
 * engine's hook lists or its Start queue, and leave them when disabled or destroyed.
 */
#include "engine/core/Lifecycle.h"

#include <deque>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Hooks may start nested passes (an Awake that activates another object), so each pass takes
// its own list from a stack. A deque, so that lists already handed out never move; the lists keep
// their capacity from pass to pass.
struct ScratchStack {
    std::deque<std::vector<GameObject*>> objects;
    std::deque<std::vector<Component*>> components;
    // The number of passes now running, and so the index of the next free pair of lists.
    size_t depth = 0;
};

ScratchStack& Stack() {
    static ScratchStack stack;
    return stack;
}

// Borrows one pair of lists for the length of a scope. Pairs must be given back in reverse order,
// which local variables ensure; a copy would lower the depth twice.
class ScratchLists {
public:
    ScratchLists() {
        ScratchStack& stack = Stack();
        if (stack.depth == stack.objects.size()) {
            stack.objects.emplace_back();
            stack.components.emplace_back();
        }
        objects = &stack.objects[stack.depth];
        components = &stack.components[stack.depth];
        ++stack.depth;
        objects->clear();
        components->clear();
    }
    ~ScratchLists() { --Stack().depth; }
    ScratchLists(const ScratchLists&) = delete;
    ScratchLists& operator=(const ScratchLists&) = delete;

    std::vector<GameObject*>* objects;
    std::vector<Component*>* components;
};

// The components of the objects in order, each object's sorted by creation priority (an insertion
// sort: objects have few components, and it allocates nothing).
void CollectComponents(const std::vector<GameObject*>& objects, std::vector<Component*>& result) {
    for (GameObject* object : objects) {
        const size_t first = result.size();
        for (size_t i = 0; i < object->ComponentCount(); ++i) {
            Component* component = &object->GetComponentAt(i);
            size_t at = result.size();
            result.push_back(component);
            const int priority = component->Type().creationPriority;
            // Strictly greater, so equal priorities keep the order they have on the object: 10, 0,
            // 10 becomes 0, 10, 10 with the first 10 still ahead of the second.
            while (at > first && result[at - 1]->Type().creationPriority > priority) {
                result[at] = result[at - 1];
                --at;
            }
            result[at] = component;
        }
    }
}

// Takes inactive objects too, since destruction must reach the whole subtree.
void CollectSubtree(GameObject& object, std::vector<GameObject*>& result) {
    result.push_back(&object);
    Transform& transform = object.GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        CollectSubtree(transform.GetChild(i).GetGameObject(), result);
    }
}

// Every active object of the subtree, in hierarchy order.
void CollectActive(GameObject& object, std::vector<GameObject*>& result) {
    // Nothing below an inactive object can be active, so the whole branch is skipped.
    if (!object.ActiveInHierarchy()) {
        return;
    }
    result.push_back(&object);
    Transform& transform = object.GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        CollectActive(transform.GetChild(i).GetGameObject(), result);
    }
}

Engine& EngineOf(const GameObject& object) {
    return object.GetScene().GetEngine();
}

}  // namespace

bool Lifecycle::HooksRun(const GameObject& object) {
    return object.GetScene().HooksRun();
}

void Lifecycle::UpdateFlags(GameObject& object, bool parentActive, std::vector<GameObject*>& changed) {
    // An object being torn down stays inactive even if one of its hooks tries to activate it
    // again.
    const bool active = object._activeSelf && parentActive && !object._tearingDown;
    if (active == object._activeInHierarchy) {
        // Every flag below follows from this one, so nothing below changes either.
        return;
    }
    object._activeInHierarchy = active;
    changed.push_back(&object);
    Transform& transform = object.GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        UpdateFlags(transform.GetChild(i).GetGameObject(), active, changed);
    }
}

void Lifecycle::SetActive(GameObject& object, bool active) {
    if (object._activeSelf == active) {
        return;
    }
    object._activeSelf = active;
    OnHierarchyActiveMayHaveChanged(object, object._activeInHierarchy);
}

void Lifecycle::OnHierarchyActiveMayHaveChanged(GameObject& object, bool wasActive) {
    (void)wasActive;
    const GameObject* parent = object.Parent();
    const bool parentActive = parent ? parent->_activeInHierarchy : true;
    ScratchLists scratch;
    UpdateFlags(object, parentActive, *scratch.objects);
    // Activating an object under an inactive parent ends here: its own flag is stored, but
    // active-in-hierarchy stays false and the list is empty.
    if (scratch.objects->empty() || !HooksRun(object)) {
        return;
    }
    // Objects below an inactive one are inactive themselves, so the whole set flips the same way
    // as its root.
    if (object._activeInHierarchy) {
        Activate(*scratch.objects);
    } else {
        Deactivate(*scratch.objects);
    }
}

void Lifecycle::Activate(const std::vector<GameObject*>& objects) {
    ScratchLists scratch;
    std::vector<Component*>& components = *scratch.components;
    // Walking a copy lets hooks add components without disturbing the loop; those get their own
    // hooks through ComponentAdded.
    CollectComponents(objects, components);
    // Every Awake of the set before any OnEnable, so OnEnable may use what the others set up.
    for (Component* component : components) {
        // An earlier Awake may have deactivated this object, or a nested pass may have woken this
        // component already.
        if (component->_gameObject->_activeInHierarchy && !component->_awoken) {
            component->_awoken = true;
            component->Awake();
        }
    }
    for (Component* component : components) {
        if (component->_gameObject->_activeInHierarchy && component->_awoken && component->_enabled) {
            EnableComponent(*component);
        }
    }
}

// Needs at least one object, because the engine is reached through the first.
void Lifecycle::Deactivate(const std::vector<GameObject*>& objects) {
    ScratchLists scratch;
    std::vector<Component*>& components = *scratch.components;
    CollectComponents(objects, components);
    for (Component* component : components) {
        if (!component->_gameObject->_activeInHierarchy) {
            DisableComponent(*component);
        }
    }
    // Routines stop after every OnDisable has run, so those started by an OnDisable end too.
    // Objects that a hook made active again keep theirs.
    RoutineScheduler& routines = EngineOf(*objects.front()).Routines();
    for (Component* component : components) {
        if (!component->_gameObject->_activeInHierarchy) {
            routines.StopAll(*component);
        }
    }
}

void Lifecycle::EnableComponent(Component& component) {
    if (component._enableCalled) {
        return;
    }
    // Set first: a component that disables itself in OnEnable gets its OnDisable.
    component._enableCalled = true;
    component.OnEnable();
    // OnEnable disabled the component or its object; listing it now would leave a disabled
    // component receiving hooks.
    if (!component._enableCalled) {
        return;
    }
    HookLists& hooks = EngineOf(*component._gameObject).Hooks();
    // A component that has started before goes straight back to its per-frame hooks; otherwise it
    // must wait for Start first.
    if (component._started) {
        hooks.Register(component);
    } else {
        hooks.QueueStart(component);
    }
}

void Lifecycle::DisableComponent(Component& component) {
    if (!component._enableCalled) {
        return;
    }
    component._enableCalled = false;
    HookLists& hooks = EngineOf(*component._gameObject).Hooks();
    // The component may be in either place, so both are cleared. This comes before OnDisable, so
    // that if OnDisable enables it again, the new entry is kept.
    hooks.Unregister(component);
    hooks.CancelStart(component);
    component.OnDisable();
}

void Lifecycle::SetEnabled(Component& component, bool enabled) {
    if (component._enabled == enabled) {
        return;
    }
    component._enabled = enabled;
    GameObject& object = *component._gameObject;
    // On an inactive object only the flag is stored; Activate reads it when the object becomes
    // active.
    if (!object._activeInHierarchy || !HooksRun(object)) {
        return;
    }
    if (!enabled) {
        DisableComponent(component);
        return;
    }
    if (!component._awoken) {
        // Enabled by another component's Awake before its own turn came.
        component._awoken = true;
        component.Awake();
    }
    // Awake may have disabled the component or deactivated its object.
    if (component._enabled && object._activeInHierarchy) {
        EnableComponent(component);
    }
}

void Lifecycle::ComponentAdded(Component& component) {
    GameObject& object = *component._gameObject;
    if (!object._activeInHierarchy || !HooksRun(object)) {
        return;
    }
    // Awake runs even for a disabled component; only OnEnable depends on the enabled flag.
    component._awoken = true;
    component.Awake();
    if (component._enabled && object._activeInHierarchy) {
        EnableComponent(component);
    }
}

void Lifecycle::StartScene(Scene& scene) {
    ScratchLists scratch;
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        UpdateFlags(scene.GetRoot(i), true, *scratch.objects);
    }
    if (!scene.HooksRun()) {
        return;
    }
    // Flags may have been set while the scene was built: start everything active, changed or not.
    scratch.objects->clear();
    // An object whose flag was already true makes UpdateFlags return at once, so the list of
    // changes would miss it and its children.
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        CollectActive(scene.GetRoot(i), *scratch.objects);
    }
    if (!scratch.objects->empty()) {
        Activate(*scratch.objects);
    }
}

void Lifecycle::StartSubtree(GameObject& root) {
    const GameObject* parent = root.Parent();
    ScratchLists scratch;
    // The flags are set even where hooks don't run, so templates and scenes under construction
    // still hold correct ones.
    UpdateFlags(root, parent ? parent->_activeInHierarchy : true, *scratch.objects);
    if (!HooksRun(root)) {
        return;
    }
    scratch.objects->clear();
    CollectActive(root, *scratch.objects);
    if (!scratch.objects->empty()) {
        Activate(*scratch.objects);
    }
}

void Lifecycle::DestroyObject(GameObject& object) {
    const bool hooksRun = HooksRun(object);
    {
        ScratchLists scratch;
        std::vector<GameObject*>& subtree = *scratch.objects;
        CollectSubtree(object, subtree);
        // A second pair, because the full subtree is still needed after the active objects have
        // been deactivated.
        ScratchLists active;
        for (GameObject* node : subtree) {
            // Marks and clears the whole subtree before the first hook, so no hook sees it half
            // active.
            node->_tearingDown = true;
            if (node->_activeInHierarchy) {
                node->_activeInHierarchy = false;
                active.objects->push_back(node);
            }
        }
        if (hooksRun && !active.objects->empty()) {
            Deactivate(*active.objects);
        }
        std::vector<Component*>& components = *scratch.components;
        // Collected only now, so components added by an OnDisable are included.
        CollectComponents(subtree, components);
        if (hooksRun) {
            for (Component* component : components) {
                // A component that never had Awake gets no OnDestroy.
                if (component->_awoken) {
                    component->_awoken = false;
                    component->OnDestroy();
                }
            }
        }
        Engine& engine = EngineOf(object);
        // OnDestroy may have started routines, and no list may keep a pointer to a component about
        // to be deleted.
        for (Component* component : components) {
            engine.Routines().StopAll(*component);
            engine.Hooks().Unregister(*component);
            engine.Hooks().CancelStart(*component);
        }
    }
    object.GetScene().DeleteSubtree(object);
}

void Lifecycle::DestroyComponent(Component& component) {
    GameObject& object = *component._gameObject;
    if (&component == &object.GetTransform()) {
        Log::Error("The Transform of \"{}\" cannot be destroyed; destroy the object instead", object.Name());
        return;
    }
    // Does nothing unless OnEnable was called, so no check for running hooks is needed here.
    DisableComponent(component);
    if (component._awoken && HooksRun(object)) {
        component._awoken = false;
        component.OnDestroy();
    }
    Engine& engine = EngineOf(object);
    // Repeated after OnDestroy for whatever that hook started or registered.
    engine.Routines().StopAll(component);
    engine.Hooks().Unregister(component);
    engine.Hooks().CancelStart(component);
    object.RemoveComponent(component);
}

}  // namespace engine
