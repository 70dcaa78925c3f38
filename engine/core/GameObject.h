#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectPool.h"

namespace engine {

class Scene;
class Transform;

namespace detail {

// The component as a T, or null. A lookup by component class compares the component's dynamic
// type with the classes already seen to be (or not be) a T, so it runs dynamic_cast once per
// class instead of once per component looked at: lookups run in every frame's hooks. A lookup by
// interface (a class that is not a component) needs the cross-cast and keeps dynamic_cast.
template <typename T>
T* ComponentAs(Component& component) {
    if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(&component);
    } else {
        if constexpr (std::is_final_v<T>) {
            return typeid(component) == typeid(T) ? static_cast<T*>(&component) : nullptr;
        } else {
            // Keyed by the address of the type's record: a class seen under two addresses (from
            // two shared objects) only takes two entries.
            const std::type_info* type = &typeid(component);
            struct Known {
                const std::type_info* type;
                bool isA;
            };
            static std::array<Known, 32> known{};
            static size_t count = 0;
            for (size_t i = 0; i < count; ++i) {
                if (known[i].type == type) {
                    return known[i].isA ? static_cast<T*>(&component) : nullptr;
                }
            }
            T* match = dynamic_cast<T*>(&component);
            if (count < known.size()) {
                known[count++] = Known{type, match != nullptr};
            }
            return match;
        }
    }
}

}  // namespace detail

// A scene object: a name, a tag, a layer, an active flag, one Transform (always its first
// component) and the components added to it. Its scene owns it; it owns its components.
// Objects are made by Scene::CreateGameObject or Instantiate and removed by Destroy.
class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    // [Limit: 0..31]
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    // Counts layer changes of every object in the process, so that what mirrors layers (the
    // physics world's collision groups) looks at them only after one.
    static uint64_t LayerChangeCount() { return s_layerChangeCount; }

    // The object's own flag, and whether it and all its ancestors are active. Changing the flag
    // runs the creation, enable and disable hooks of the subtree at once.
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    // Sets the flag alone, for subtrees that are built and then started.
    void SetActiveUnstarted(bool active) { _activeSelf = active; }

    Transform& GetTransform() const { return *_transform; }
    Scene& GetScene() const { return *_scene; }
    // True once Destroy has been called on it or an ancestor; it goes at the end of the frame.
    bool IsDestroyQueued() const;

    // Adds a component. When the object is active its Awake and OnEnable run before this returns.
    template <typename T>
    T& AddComponent() {
        static_assert(!std::is_same_v<T, Transform>, "Every object has its Transform already");
        return static_cast<T&>(AddComponent(ComponentTypeOf<T>()));
    }
    Component& AddComponent(const ComponentType& type);
    // Adds a component without running its hooks, for code that builds a whole subtree first and
    // then starts it (Lifecycle::StartSubtree): content loading and Instantiate.
    Component& AddComponentUnstarted(const ComponentType& type);

    // Lookups: by class or by interface (anything dynamic_cast reaches).
    template <typename T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (T* match = detail::ComponentAs<T>(*component)) {
                return match;
            }
        }
        return nullptr;
    }

    // Into a list of any allocator: a PoolVector keeps a copy's lookups off the heap.
    template <typename T, typename Allocator>
    void GetComponents(std::vector<T*, Allocator>& result) const {
        result.clear();
        for (const auto& component : _components) {
            if (T* match = detail::ComponentAs<T>(*component)) {
                result.push_back(match);
            }
        }
    }

    // This object and its descendants in hierarchy order (depth first), skipping inactive
    // descendants and what is below them unless includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&found](Component& component) {
            found = detail::ComponentAs<T>(component);
            return found != nullptr;
        });
        return found;
    }

    template <typename T, typename Allocator>
    void GetComponentsInChildren(std::vector<T*, Allocator>& result, bool includeInactive = false) const {
        result.clear();
        VisitSubtree(includeInactive, [&result](Component& component) {
            if (T* match = detail::ComponentAs<T>(component)) {
                result.push_back(match);
            }
            return false;
        });
    }

    // This object, then its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* object = this; object != nullptr; object = object->Parent()) {
            if (T* match = object->GetComponent<T>()) {
                return match;
            }
        }
        return nullptr;
    }

    size_t ComponentCount() const { return _components.size(); }
    Component& GetComponentAt(size_t index) const { return *_components[index]; }

    GameObject* Parent() const;

    // Calls visit(component) over the subtree in hierarchy order until it returns true.
    template <typename Visit>
    void VisitSubtree(bool includeInactive, Visit&& visit) const {
        VisitSubtreeImpl(includeInactive, &visit, [](void* context, Component& component) {
            return (*static_cast<Visit*>(context))(component);
        });
    }

private:
    friend class Engine;
    friend class Lifecycle;
    friend class Scene;
    friend class Transform;

    GameObject(Scene& scene, std::string name);

    void RemoveComponent(Component& component);
    bool VisitSubtreeImpl(bool includeInactive, void* context, bool (*visit)(void*, Component&)) const;

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    static inline uint64_t s_layerChangeCount = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyQueued = false;
    bool _tearingDown = false;
    Scene* _scene = nullptr;
    uint32_t _sceneSlot = 0;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>> _components;
};

template <typename T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace engine
