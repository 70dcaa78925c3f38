#pragma once

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

// The rectangle of a user-interface object, placed relative to its parent's rectangle.
//
// It sits beside the object's Transform and drives only the x and y of its local position: the
// Transform stays the one source of hierarchy, sibling order (which is draw order), rotation,
// scale and z. Anchors are fractions of the parent's rectangle (0 left or bottom, 1 right or
// top); the pivot is a fraction of this rectangle. With anchors together the rectangle has the
// size `sizeDelta`; with anchors apart it stretches with the parent, `sizeDelta` adding to the
// anchored span. The pivot sits at the anchor point (for apart anchors, the point of the span at
// the pivot's fraction) plus `anchoredPosition`; that point is the Transform's local position.
//
// Moving the Transform directly (SetPosition, a tween of the local position) moves the
// rectangle: the anchored position is read back from the Transform. Changing a rectangle's size,
// anchors or pivot keeps the anchored positions of its descendants and moves them at once. A
// rectangle whose parent has none keeps its Transform's placement: its anchored position is its
// local x and y.
//
// Units are the canvas's: pixels at the reference resolution for scaled screen canvases, in
// which world coordinates are screen pixels (origin bottom-left, y up).
class RectTransform final : public Component {
    QUIVER_COMPONENT(RectTransform)

public:
    enum class Axis { Horizontal, Vertical };

    // Before every other component of the object, so that they find their rectangle placed.
    static constexpr int CreationPriority = -20;

    static void Reflect(auto& type) {
        type.Field("anchorMin", &RectTransform::_anchorMin)
            .Field("anchorMax", &RectTransform::_anchorMax)
            .Field("pivot", &RectTransform::_pivot)
            .Field("anchoredPosition", &RectTransform::_anchoredPosition)
            .Field("sizeDelta", &RectTransform::_sizeDelta);
    }

    glm::vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 anchor);
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 anchor);
    void SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax);
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 pivot);
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 sizeDelta);
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    // Sets the width or height of the rectangle as it is with the present anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in its own local space: the pivot is at the origin.
    Rect GetRect() const;
    glm::vec2 Size() const;
    // The size this rectangle has inside a parent rectangle of `parentSize`.
    glm::vec2 SizeIn(glm::vec2 parentSize) const { return parentSize * (_anchorMax - _anchorMin) + _sizeDelta; }
    // World corners, counter-clockwise from the bottom left.
    std::array<glm::vec3, 4> WorldCorners() const;
    // Whether the line through `point` along the view axis (world z) crosses the rectangle: for
    // screen canvases, whether the screen pixel lies on it, with rotation and scale.
    bool ContainsScreenPoint(glm::vec2 point) const;

    // The parent's rectangle, or null when the parent has none.
    RectTransform* ParentRect() const;

protected:
    void Awake() override;

private:
    friend class Canvas;

    glm::vec2 ReferencePoint() const;
    void Sync() const;
    void WriteLocal();
    void SyncSubtree() const;
    void ApplySubtree();
    // Keeps the anchored positions of the subtree across a change of this rectangle.
    template <typename Change>
    void ChangeRect(Change change) {
        SyncSubtree();
        change();
        ApplySubtree();
    }

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    mutable glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f};

    // The local x and y last written to the Transform, and under which parent: anything else
    // found there was put by someone else and becomes the new anchored position.
    mutable glm::vec2 _written{0.0f};
    mutable const Transform* _layoutParent = nullptr;
    bool _placed = false;
};

}  // namespace engine
