/*
 * Implements a scene object's ownership of its components and its walks up and down the hierarchy.
 * Parent links and children are kept by the Transforms, so both walks go through them. Activation
 * and the hooks of added components are handed to Lifecycle.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : _name(std::move(name)), _scene(&scene) {
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = this;
    _transform = transform.get();
    // Room for the Transform and the few components most objects carry, in one allocation.
    _components.reserve(4);
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Whatever the path here, nothing may keep pointing at these components.
    Engine& engine = _scene->GetEngine();
    // Removal runs from the back, so the Transform, added first, goes last. The routines and hook
    // lists must let go of a component before pop_back frees it.
    while (!_components.empty()) {
        Component& component = *_components.back();
        engine.Routines().StopAll(component);
        engine.Hooks().Unregister(component);
        engine.Hooks().CancelStart(component);
        _components.pop_back();
    }
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Object \"{}\": layer {} is outside 0..31; kept {}", _name, layer, _layer);
        return;
    }
    if (layer != _layer) {
        _layer = layer;
        ++s_layerChangeCount;
    }
}

void GameObject::SetActive(bool active) {
    Lifecycle::SetActive(*this, active);
}

// Flags are read on each ancestor too, so queuing a parent answers for its whole subtree.
bool GameObject::IsDestroyQueued() const {
    for (const GameObject* object = this; object != nullptr; object = object->Parent()) {
        if (object->_destroyQueued || object->_tearingDown) {
            return true;
        }
    }
    return false;
}

Component& GameObject::AddComponent(const ComponentType& type) {
    Component& component = AddComponentUnstarted(type);
    Lifecycle::ComponentAdded(component);
    return component;
}

// The owner is set before the component joins the list. The reference returned survives growth of
// the list, which holds pointers.
Component& GameObject::AddComponentUnstarted(const ComponentType& type) {
    assert(type.create != nullptr && "Component type cannot be created");
    std::unique_ptr<Component> owned(type.create());
    Component& component = *owned;
    component._gameObject = this;
    _components.push_back(std::move(owned));
    return component;
}

// Erasing frees the component, so the caller's reference dangles afterwards. Unlike the
// destructor, this does not itself stop routines or clear hook entries.
void GameObject::RemoveComponent(Component& component) {
    const auto found = std::find_if(_components.begin(), _components.end(),
                                    [&component](const auto& owned) { return owned.get() == &component; });
    assert(found != _components.end() && "Component not on this object");
    _components.erase(found);
}

GameObject* GameObject::Parent() const {
    Transform* parent = _transform->Parent();
    return parent ? &parent->GetGameObject() : nullptr;
}

// The starting object is visited even when inactive; only descendants are tested, by their own
// flag, and an inactive child cuts off its whole branch. A true from visit ends the walk at every
// level. Visitors must not add or remove components on an object being visited, as that would
// invalidate the loop over them.
bool GameObject::VisitSubtreeImpl(bool includeInactive, void* context, bool (*visit)(void*, Component&)) const {
    for (const auto& component : _components) {
        if (visit(context, *component)) {
            return true;
        }
    }
    for (size_t i = 0; i < _transform->ChildCount(); ++i) {
        const GameObject& child = _transform->GetChild(i).GetGameObject();
        if ((includeInactive || child._activeSelf) && child.VisitSubtreeImpl(includeInactive, context, visit)) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
