/*
 * Keeps a process-wide list of providers, at most one per component type, searched linearly and
 * matched by the type's address.
 */
#include "engine/navigation/NavGeometryProviders.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Entry {
    const ComponentType* type;
    NavGeometryProviders::Provider provider;
};

// Built on first use, so registering during static initialisation works whatever the order.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void NavGeometryProviders::Register(const ComponentType& type, Provider provider) {
    for (Entry& entry : Entries()) {
        if (entry.type == &type) {
            entry.provider = std::move(provider);
            return;
        }
    }
    Entries().push_back({&type, std::move(provider)});
}

// The pointer leads into the vector: a later Register or Unregister can leave it dangling.
const NavGeometryProviders::Provider* NavGeometryProviders::Find(const ComponentType& type) {
    for (const Entry& entry : Entries()) {
        if (entry.type == &type) {
            return &entry.provider;
        }
    }
    return nullptr;
}

void NavGeometryProviders::Unregister(const ComponentType& type) {
    std::erase_if(Entries(), [&type](const Entry& entry) { return entry.type == &type; });
}

}  // namespace engine
