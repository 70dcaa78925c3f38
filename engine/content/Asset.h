#pragma once

#include <string>
#include <string_view>

#include "engine/core/FieldType.h"

namespace engine {

// How the content layer sets an Asset<T> field: the kind it must be, and the setter.
struct AssetFieldInfo {
    std::string_view kind;
    void (*set)(void* field, const void* asset, const std::string* path) = nullptr;
};

// A designer field naming an asset by its file path ("materials/Red.json"). T declares the kind
// name its files carry: `static constexpr std::string_view AssetKind = "material";`. The asset
// belongs to the AssetRegistry that loaded it and lives until that registry is cleared or
// destroyed; an Asset is a plain pointer into it and costs nothing to copy.
template <typename T>
class Asset {
public:
    Asset() = default;
    Asset(const T* asset, const std::string* path) : _asset(asset), _path(path) {}

    // Null when the field was left empty or its asset failed to load.
    const T* Get() const { return _asset; }
    const T* operator->() const { return _asset; }
    const T& operator*() const { return *_asset; }
    explicit operator bool() const { return _asset != nullptr; }
    // The file path content gave, or empty.
    std::string_view Path() const { return _path ? std::string_view(*_path) : std::string_view(); }

    bool operator==(const Asset& other) const { return _asset == other._asset; }

private:
    const T* _asset = nullptr;
    const std::string* _path = nullptr;
};

template <typename T>
struct FieldTypeTraits<Asset<T>, void> {
    static const FieldType& Get() {
        static const AssetFieldInfo info{T::AssetKind, [](void* field, const void* asset, const std::string* path) {
                                             *static_cast<Asset<T>*>(field) = Asset<T>(static_cast<const T*>(asset), path);
                                         }};
        static const CustomFieldOps ops{"asset", &info};
        static const FieldType type = [] {
            FieldType made;
            made.kind = FieldKind::Custom;
            made.name = "asset";
            made.size = sizeof(Asset<T>);
            made.assign = &detail::Assign<Asset<T>>;
            made.custom = &ops;
            return made;
        }();
        return type;
    }
};

}  // namespace engine
