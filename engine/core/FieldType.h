#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;
struct FieldType;

// What a designer field holds. Loading, copying, the inspector and the content checker all switch
// on this, so a new kind is added here once and handled in each of those places.
enum class FieldKind : uint8_t {
    Bool,
    Int,
    Float,
    String,
    Vector2,
    Vector3,
    Vector4,
    Color,
    Rotation,  // A quaternion; content writes it as Euler angles in degrees.
    Enum,
    LayerMask,
    List,
    Record,  // A serialisable struct nested inside a component.
    ObjectRef,  // engine::Ref<T> to a scene object or a component.
    Curve,  // engine::Curve, keyframes with tangents.
    Custom,  // A kind registered outside the core (curves, assets): see FieldType::custom.
};

struct EnumEntry {
    std::string_view name;
    int64_t value;
};

// Specialise for each enumeration used in designer fields:
//   template <> struct engine::EnumTraits<WeaponType> {
//       static constexpr EnumEntry entries[] = {{"Common", 0}, {"Freeze", 1}};
//   };
template <typename E>
struct EnumTraits;

// The name content writes for `value` of an enumeration with EnumTraits, or empty for a value
// that names no entry.
template <typename E>
constexpr std::string_view EnumName(E value) {
    for (const EnumEntry& entry : EnumTraits<E>::entries) {
        if (entry.value == static_cast<int64_t>(value)) {
            return entry.name;
        }
    }
    return {};
}

// One designer field: its name as content writes it, its kind, and where it lives in its owner.
struct Field {
    std::string_view name;
    const FieldType* type = nullptr;
    // The field's address inside an owner (the component or record, already cast to its own type).
    void* (*address)(const Field& field, void* owner) = nullptr;
    alignas(std::max_align_t) unsigned char memberPointer[16] = {};

    void* Address(void* owner) const { return address(*this, owner); }
    const void* Address(const void* owner) const { return address(*this, const_cast<void*>(owner)); }
};

struct RecordType {
    std::string_view name;
    std::vector<Field> fields;
};

// Operations for kinds defined outside the core; the content layer reads and writes them.
struct CustomFieldOps {
    std::string_view kindName;
    const void* userData = nullptr;
};

struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::string_view name;
    size_t size = 0;

    // Plain assignment; every kind has it. Lists, records and references are copied element by
    // element through CopyFieldValue so that references can be remapped.
    void (*assign)(void* destination, const void* source) = nullptr;

    // Numbers: the width, so loaders can range-check what content writes.
    bool isSigned = true;
    bool isDouble = false;
    uint8_t integerBytes = 4;

    // Enum.
    std::span<const EnumEntry> enumEntries;
    int64_t (*getEnum)(const void* value) = nullptr;
    void (*setEnum)(void* value, int64_t number) = nullptr;

    // List.
    const FieldType* element = nullptr;
    size_t (*listSize)(const void* list) = nullptr;
    void (*listResize)(void* list, size_t size) = nullptr;
    void* (*listAt)(void* list, size_t index) = nullptr;

    // Record.
    const RecordType* record = nullptr;

    // ObjectRef: read and write the referenced object; writing fails when the object is of the
    // wrong class. targetIsGameObject tells a loader to resolve a path to the object itself.
    Object* (*getRef)(const void* ref) = nullptr;
    bool (*setRef)(void* ref, Object* object) = nullptr;
    bool targetIsGameObject = false;

    const CustomFieldOps* custom = nullptr;
};

// Maps an object of the copied subtree to its copy; objects outside it map to themselves.
class ReferenceRemap {
public:
    virtual ~ReferenceRemap() = default;
    virtual Object* Remap(Object* original) const = 0;
};

// Copies a field's value, remapping every reference it holds (also inside lists and records).
void CopyFieldValue(const FieldType& type, void* destination, const void* source, const ReferenceRemap* remap);

class GameObject;

namespace detail {

template <typename V>
void Assign(void* destination, const void* source) {
    *static_cast<V*>(destination) = *static_cast<const V*>(source);
}

template <typename T, typename V>
void* MemberAddress(const Field& field, void* owner) {
    V T::*member;
    std::memcpy(&member, field.memberPointer, sizeof member);
    return &(static_cast<T*>(owner)->*member);
}

template <typename T>
struct IsVector : std::false_type {};
// Any allocator: a list may keep its elements in pooled storage (PoolVector).
template <typename E, typename A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

}  // namespace detail

// Specialise FieldTypeTraits<V> with `static const FieldType& Get()` to add a kind from outside
// the core; the primary template covers the built-in kinds.
template <typename V, typename Enable = void>
struct FieldTypeTraits;

template <typename V>
const FieldType& FieldTypeOf() {
    return FieldTypeTraits<V>::Get();
}

template <typename T>
class RecordBuilder;

// Builds the field list of a component or record type: each type declares its designer fields
// once, in a static member function template,
//   static void Reflect(auto& type) { type.Field("_reloadTime", &PlayerShoot::_reloadTime); }
// which may call its base class's Reflect first so that inherited fields come along.
template <typename T>
class FieldListBuilder {
public:
    explicit FieldListBuilder(std::vector<engine::Field>& fields) : _fields(fields) {}

    template <typename V, typename C>
        requires std::is_base_of_v<C, T>
    FieldListBuilder& Field(std::string_view name, V C::*member) {
        V T::*derivedMember = member;
        engine::Field field;
        field.name = name;
        field.type = &FieldTypeOf<V>();
        field.address = &detail::MemberAddress<T, V>;
        static_assert(sizeof derivedMember <= sizeof field.memberPointer);
        std::memcpy(field.memberPointer, &derivedMember, sizeof derivedMember);
        _fields.push_back(field);
        return *this;
    }

private:
    std::vector<engine::Field>& _fields;
};

template <typename R>
concept HasReflect = requires(FieldListBuilder<R>& builder) { R::Reflect(builder); };

template <typename R>
const RecordType& RecordTypeOf(std::string_view name = "") {
    static const RecordType record = [name] {
        RecordType result;
        result.name = name;
        FieldListBuilder<R> builder(result.fields);
        R::Reflect(builder);
        return result;
    }();
    return record;
}

template <typename V, typename Enable>
struct FieldTypeTraits {
    static const FieldType& Get() {
        static const FieldType type = Make();
        return type;
    }

private:
    static FieldType Make() {
        FieldType type;
        type.size = sizeof(V);
        type.assign = &detail::Assign<V>;
        if constexpr (std::is_same_v<V, bool>) {
            type.kind = FieldKind::Bool;
            type.name = "bool";
        } else if constexpr (std::is_integral_v<V>) {
            type.kind = FieldKind::Int;
            type.name = "int";
            type.isSigned = std::is_signed_v<V>;
            type.integerBytes = sizeof(V);
        } else if constexpr (std::is_floating_point_v<V>) {
            type.kind = FieldKind::Float;
            type.name = "float";
            type.isDouble = sizeof(V) == sizeof(double);
        } else if constexpr (std::is_same_v<V, std::string>) {
            type.kind = FieldKind::String;
            type.name = "string";
        } else if constexpr (std::is_same_v<V, glm::vec2>) {
            type.kind = FieldKind::Vector2;
            type.name = "vector2";
        } else if constexpr (std::is_same_v<V, glm::vec3>) {
            type.kind = FieldKind::Vector3;
            type.name = "vector3";
        } else if constexpr (std::is_same_v<V, glm::vec4>) {
            type.kind = FieldKind::Vector4;
            type.name = "vector4";
        } else if constexpr (std::is_same_v<V, Color>) {
            type.kind = FieldKind::Color;
            type.name = "color";
        } else if constexpr (std::is_same_v<V, glm::quat>) {
            type.kind = FieldKind::Rotation;
            type.name = "rotation";
        } else if constexpr (std::is_same_v<V, LayerMask>) {
            type.kind = FieldKind::LayerMask;
            type.name = "layerMask";
        } else if constexpr (std::is_same_v<V, Curve>) {
            type.kind = FieldKind::Curve;
            type.name = "curve";
        } else if constexpr (std::is_enum_v<V>) {
            type.kind = FieldKind::Enum;
            type.name = "enum";
            type.enumEntries = std::span<const EnumEntry>(EnumTraits<V>::entries);
            type.getEnum = [](const void* value) { return static_cast<int64_t>(*static_cast<const V*>(value)); };
            type.setEnum = [](void* value, int64_t number) { *static_cast<V*>(value) = static_cast<V>(number); };
        } else if constexpr (detail::IsVector<V>::value) {
            using E = typename detail::IsVector<V>::Element;
            type.kind = FieldKind::List;
            type.name = "list";
            type.element = &FieldTypeOf<E>();
            type.listSize = [](const void* list) { return static_cast<const V*>(list)->size(); };
            type.listResize = [](void* list, size_t size) { static_cast<V*>(list)->resize(size); };
            type.listAt = [](void* list, size_t index) -> void* { return &(*static_cast<V*>(list))[index]; };
        } else if constexpr (detail::IsRef<V>::value) {
            using Target = typename detail::IsRef<V>::Target;
            type.kind = FieldKind::ObjectRef;
            type.name = "reference";
            type.targetIsGameObject = std::is_same_v<Target, GameObject>;
            type.getRef = [](const void* ref) -> Object* { return static_cast<const V*>(ref)->Get(); };
            type.setRef = [](void* ref, Object* object) {
                if (object == nullptr) {
                    static_cast<V*>(ref)->Reset();
                    return true;
                }
                auto* target = dynamic_cast<Target*>(object);
                if (target == nullptr) {
                    return false;
                }
                static_cast<V*>(ref)->Reset(target);
                return true;
            };
        } else if constexpr (HasReflect<V>) {
            type.kind = FieldKind::Record;
            type.name = "record";
            type.record = &RecordTypeOf<V>();
        } else {
            static_assert(sizeof(V) == 0, "This type cannot be a designer field: give it a FieldTypeTraits specialisation");
        }
        return type;
    }
};

}  // namespace engine
