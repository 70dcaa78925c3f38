/*
 * Keeps a process-wide list of component types and finds them, or their fields, by exact name with
 * a linear search that yields null on no match.
 */
#include "engine/core/ComponentType.h"

#include <cassert>

namespace engine {
namespace {

std::vector<const ComponentType*>& Types() {
    static std::vector<const ComponentType*> types;
    return types;
}

}  // namespace

const Field* ComponentType::FindField(std::string_view fieldName) const {
    for (const Field& field : fields) {
        if (field.name == fieldName) {
            return &field;
        }
    }
    return nullptr;
}

// Adding the same object twice does nothing. The address is stored, so `type` must outlive the
// registry's use.
void ComponentRegistry::Add(const ComponentType& type) {
    for (const ComponentType* known : Types()) {
        if (known == &type) {
            return;
        }
        assert(known->name != type.name && "Two component types share a name");
    }
    Types().push_back(&type);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    for (const ComponentType* type : Types()) {
        if (type->name == name) {
            return type;
        }
    }
    return nullptr;
}

// The span views the live vector; a later Add may reallocate it and leave the span dangling.
std::span<const ComponentType* const> ComponentRegistry::All() {
    return Types();
}

}  // namespace engine
