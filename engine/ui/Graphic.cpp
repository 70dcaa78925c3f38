/*
 * Gives each graphic's object a rectangle on waking, unless it has one, and looks it up afresh
 * when asked.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/ComponentLookup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
    return FindExactComponent<RectTransform>(GetGameObject());
}

void Graphic::Awake() {
    if (GetComponent<RectTransform>() == nullptr) {
        GetGameObject().AddComponent<RectTransform>();
    }
}

}  // namespace engine
