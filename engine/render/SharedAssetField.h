#pragma once

#include <memory>
#include <string_view>

#include "engine/core/FieldType.h"

namespace engine {

// Lets a component declare a std::shared_ptr<T> asset (a Material, a Mesh) as a designer field,
// so template copies share the asset and the inspector shows it. The content layer reads these
// by their kind name (T::AssetKind: "material", "mesh").
template <typename T>
    requires requires { T::AssetKind; }
struct FieldTypeTraits<std::shared_ptr<T>, void> {
    static const FieldType& Get() {
        static const CustomFieldOps ops{T::AssetKind, nullptr};
        static const FieldType type = [] {
            FieldType made;
            made.kind = FieldKind::Custom;
            made.name = T::AssetKind;
            made.size = sizeof(std::shared_ptr<T>);
            made.assign = &detail::Assign<std::shared_ptr<T>>;
            made.custom = &ops;
            return made;
        }();
        return type;
    }
};

}  // namespace engine
