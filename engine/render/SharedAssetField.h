#pragma once

#include <memory>
#include <string_view>

#include "engine/content/Asset.h"
#include "engine/core/FieldType.h"

namespace engine {

// What the asset registry keeps for a render asset that renderers share and may change (a
// Material, a Mesh, a Texture): the registry owns the holder, renderers share the object.
template <typename T>
struct SharedAsset {
    static constexpr std::string_view AssetKind = T::AssetKind;
    std::shared_ptr<T> value;
};

// Lets a component declare a std::shared_ptr<T> render asset as a designer field. Content names
// the asset by its file path, like any asset field ("materials/Red.json"); the field then shares
// the registry's object, so every renderer given that file draws with the same shared material,
// and template copies share it too.
template <typename T>
    requires requires { T::AssetKind; }
struct FieldTypeTraits<std::shared_ptr<T>, void> {
    static const FieldType& Get() {
        static const AssetFieldInfo info{T::AssetKind, [](void* field, const void* asset, const std::string*) {
                                             auto& target = *static_cast<std::shared_ptr<T>*>(field);
                                             target = asset != nullptr ? static_cast<const SharedAsset<T>*>(asset)->value
                                                                       : nullptr;
                                         }};
        static const CustomFieldOps ops{"asset", &info};
        static const FieldType type = [] {
            FieldType made;
            made.kind = FieldKind::Custom;
            made.name = "asset";
            made.size = sizeof(std::shared_ptr<T>);
            made.assign = &detail::Assign<std::shared_ptr<T>>;
            made.custom = &ops;
            return made;
        }();
        return type;
    }
};

}  // namespace engine
