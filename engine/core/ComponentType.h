#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/FieldType.h"

namespace engine {

class Component;

// The per-frame hooks a component type overrides. Only these are dispatched every frame, so a
// component that overrides none of them costs nothing per frame.
enum ComponentHook : uint8_t {
    HOOK_UPDATE = 1 << 0,
    HOOK_FIXED_UPDATE = 1 << 1,
    HOOK_LATE_UPDATE = 1 << 2,
};

// A designer field outside the limits its class documents, found once content has set it.
struct FieldProblem {
    std::string_view field;
    std::string message;
};

// What the engine knows of one component class: its name as content writes it, its designer
// fields, the per-frame hooks it overrides, its creation priority and how to make one.
struct ComponentType {
    std::string_view name;
    std::vector<Field> fields;
    uint8_t hooks = 0;
    // The class overrides OnAnimatorMove: an animator on its object hands root motion to it.
    bool receivesAnimatorMove = false;
    // Lower values are created (Awake, OnEnable) first among the components of one object.
    int creationPriority = 0;
    // Null for abstract classes, which content cannot place.
    Component* (*create)() = nullptr;
    // The component as its own class, which is where its fields' addresses start (not always
    // the Component base, with multiple inheritance).
    void* (*self)(Component* component) = nullptr;
    // Null unless the class declares
    //   static void CheckFields(T& component, std::vector<FieldProblem>& problems);
    // which the content reader calls after setting the fields of one component: it adds a problem
    // for each field outside its limits and puts that field back to a value the class can use.
    void (*checkFields)(Component& component, std::vector<FieldProblem>& problems) = nullptr;

    void* FieldOwner(Component& component) const { return self(&component); }

    const Field* FindField(std::string_view fieldName) const;
};

template <typename T>
struct ComponentTypeBuilder;

// The type of T, built on first use from T's declarations (see QUIVER_COMPONENT).
template <typename T>
const ComponentType& ComponentTypeOf() {
    static const ComponentType type = ComponentTypeBuilder<T>::Build();
    return type;
}

// The component types that content may name. Each subsystem registers its types in one
// function (for example RegisterCoreComponents) called at start-up: no static registrars, so
// the set of types is explicit and the linker never drops one.
class ComponentRegistry {
public:
    template <typename T>
    static void Register() {
        Add(ComponentTypeOf<T>());
    }
    static void Add(const ComponentType& type);
    static const ComponentType* Find(std::string_view name);
    static std::span<const ComponentType* const> All();
};

}  // namespace engine

// Declares a component class to the engine. Put it first in the class body:
//   class PlayerShoot : public engine::Component {
//       QUIVER_COMPONENT(PlayerShoot)
//   public:
//       static void Reflect(auto& type) { type.Field("_reloadTime", &PlayerShoot::_reloadTime); }
//   protected:
//       void Update() override;
//   };
// The hooks stay protected; the engine finds which per-frame hooks the class overrides.
#define QUIVER_COMPONENT(T)                                                            \
public:                                                                                \
    static constexpr std::string_view TypeName = #T;                                   \
    const ::engine::ComponentType& Type() const override {                             \
        return ::engine::ComponentTypeOf<T>();                                         \
    }                                                                                  \
                                                                                       \
private:                                                                               \
    friend struct ::engine::ComponentTypeBuilder<T>;
