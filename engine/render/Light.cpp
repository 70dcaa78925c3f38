/*
 * Keeps the enabled lights in one shared list, which OnEnable and OnDisable maintain and Main
 * reads from the front.
 */
#include "engine/render/Light.h"

#include "engine/render/ActiveList.h"

namespace engine {
namespace {

ActiveList<Light, true>& EnabledList() {
    static ActiveList<Light, true> list;
    return list;
}

}  // namespace

Light* Light::Main() {
    return EnabledList().Items().empty() ? nullptr : EnabledList().Items().front();
}

void Light::OnEnable() {
    EnabledList().Add(this);
}

void Light::OnDisable() {
    EnabledList().Remove(this);
}

}  // namespace engine
