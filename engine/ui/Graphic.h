#pragma once

#include <glm/mat4x4.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;
struct UiDrawList;

// Where and how a graphic is drawn this frame, worked out by its canvas.
struct GraphicDraw {
    glm::mat4 toWorld{1.0f};
    Rect rect;  // The graphic's rectangle in its local space.
    Color color;  // Its colour with the tint of its selectable and the alpha of its groups.
    bool worldSpace = false;
};

// Something drawn on a canvas, inside its object's rectangle: the base of images and texts.
// The enabled flag shows and hides it; `raycastTarget` makes it catch pointers (the object
// under a pointer is the top-most such graphic); `color` tints it.
class Graphic : public Component {
public:
    static void Reflect(auto& type) {
        type.Field("color", &Graphic::_color).Field("raycastTarget", &Graphic::_raycastTarget);
    }

    // Before selectables, which take their object's graphic when created.
    static constexpr int CreationPriority = -5;

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Sets the colour's alpha alone.
    void SetAlpha(float alpha) { _color.a = alpha; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    // The colour a selectable lays over this graphic for its state (white when none does).
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }

    RectTransform* GetRectTransform() const;

    // Adds this graphic's quads to the list.
    virtual void Populate(UiDrawList& list, const GraphicDraw& draw) = 0;

protected:
    Graphic() = default;
    void Awake() override;

private:
    Color _color = Color::White();
    bool _raycastTarget = true;
    Color _tint = Color::White();
};

}  // namespace engine
