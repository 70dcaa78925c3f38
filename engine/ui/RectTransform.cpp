/*
 * Computes a rectangle's size and place from its anchors, pivot and size delta, and keeps the
 * Transform's local x and y in step with them in both directions. Sizes and reference points are
 * not stored: each query walks up through the parent rectangles. A change of rectangle has a fixed
 * order: outside moves in the subtree are read in against the old geometry, the fields change,
 * then the local positions are written anew. `_written` and `_layoutParent` tell this class's own
 * writes from everyone else's, and nothing is read in or written before Awake sets `_placed`.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Transform.h"
#include "engine/ui/ComponentLookup.h"

namespace engine {
namespace {

RectTransform* RectOf(const Transform& transform) {
    return FindExactComponent<RectTransform>(transform.GetGameObject());
}

}  // namespace

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    return parent != nullptr ? RectOf(*parent) : nullptr;
}

// Recurses up to the first parent without a rectangle, which counts as size zero. With a parent
// 800 wide, anchors at 0.25 and 0.75 and a size delta of 20, the width is 800 * 0.5 + 20 = 420.
glm::vec2 RectTransform::Size() const {
    const RectTransform* parent = ParentRect();
    return SizeIn(parent != nullptr ? parent->Size() : glm::vec2(0.0f));
}

Rect RectTransform::GetRect() const {
    const glm::vec2 size = Size();
    return Rect{-_pivot * size, size};
}

// The point, in the parent's local space, from which the anchored position counts. A parent 800
// wide with pivot 0.5 starts at -400; with anchors 0 and 1 and an own pivot of 0.25 the point is
// -400 + 800 * 0.25 = -200.
glm::vec2 RectTransform::ReferencePoint() const {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        return glm::vec2(0.0f);
    }
    const Rect parentRect = parent->GetRect();
    return parentRect.min + parentRect.size * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

void RectTransform::Sync() const {
    // Until then the anchored position holds what was loaded or set, and the Transform must not
    // overwrite it.
    if (!_placed) {
        return;
    }
    const Transform& transform = GetTransform();
    const glm::vec2 local(transform.LocalPosition());
    // A new parent counts as a move even when the local position is unchanged, because the
    // reference point is now another one.
    if (local != _written || transform.Parent() != _layoutParent) {
        _anchoredPosition = local - ReferencePoint();
        _written = local;
        _layoutParent = transform.Parent();
    }
}

void RectTransform::WriteLocal() {
    Transform& transform = GetTransform();
    const glm::vec2 target = ReferencePoint() + _anchoredPosition;
    const glm::vec3 local = transform.LocalPosition();
    if (glm::vec2(local) != target) {
        transform.SetLocalPosition({target, local.z});
    }
    _written = target;
    _layoutParent = transform.Parent();
}

// Stops at a child without a rectangle: anything deeper takes no size from here, as ParentRect
// looks only one step up.
void RectTransform::SyncSubtree() const {
    Sync();
    const Transform& transform = GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        if (const RectTransform* child = RectOf(transform.GetChild(i))) {
            child->SyncSubtree();
        }
    }
}

void RectTransform::ApplySubtree() {
    if (_placed) {
        WriteLocal();
    }
    const Transform& transform = GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        if (RectTransform* child = RectOf(transform.GetChild(i))) {
            child->ApplySubtree();
        }
    }
}

void RectTransform::Awake() {
    // With no parent rectangle the Transform's own placement wins over the loaded anchored
    // position, so the write below leaves the object where it is.
    if (ParentRect() == nullptr) {
        _anchoredPosition = glm::vec2(GetTransform().LocalPosition());
    }
    _placed = true;
    WriteLocal();
}

void RectTransform::SetAnchorMin(glm::vec2 anchor) {
    ChangeRect([&] { _anchorMin = anchor; });
}

void RectTransform::SetAnchorMax(glm::vec2 anchor) {
    ChangeRect([&] { _anchorMax = anchor; });
}

void RectTransform::SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax) {
    ChangeRect([&] {
        _anchorMin = anchorMin;
        _anchorMax = anchorMax;
    });
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    ChangeRect([&] { _pivot = pivot; });
}

void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
    if (sizeDelta != _sizeDelta) {
        ChangeRect([&] { _sizeDelta = sizeDelta; });
    }
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* parent = ParentRect();
    const glm::vec2 parentSize = parent != nullptr ? parent->Size() : glm::vec2(0.0f);
    const int index = axis == Axis::Horizontal ? 0 : 1;
    glm::vec2 sizeDelta = _sizeDelta;
    // Solves SizeIn for the size delta on one axis. For a width of 600 in a parent 800 wide with
    // anchors 0 and 1, it becomes 600 - 800 = -200.
    sizeDelta[index] = size - parentSize[index] * (_anchorMax[index] - _anchorMin[index]);
    SetSizeDelta(sizeDelta);
}

glm::vec2 RectTransform::AnchoredPosition() const {
    Sync();
    return _anchoredPosition;
}

// Needs no Sync, since the old value is replaced anyway. Before Awake the position is only stored,
// and Awake discards it if there is no parent rectangle.
void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    _anchoredPosition = position;
    if (_placed) {
        WriteLocal();
    }
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    const Rect rect = GetRect();
    const glm::mat4& toWorld = GetTransform().LocalToWorldMatrix();
    const glm::vec2 max = rect.Max();
    return {glm::vec3(toWorld * glm::vec4(rect.min.x, rect.min.y, 0, 1)),
            glm::vec3(toWorld * glm::vec4(max.x, rect.min.y, 0, 1)),
            glm::vec3(toWorld * glm::vec4(max.x, max.y, 0, 1)),
            glm::vec3(toWorld * glm::vec4(rect.min.x, max.y, 0, 1))};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 point) const {
    const glm::mat4& toWorld = GetTransform().LocalToWorldMatrix();
    if (std::abs(glm::determinant(toWorld)) < 1e-12f) {
        return false;  // Scaled to nothing, as screens are before they pop in.
    }
    const glm::mat4 toLocal = glm::inverse(toWorld);
    const glm::vec4 origin = toLocal * glm::vec4(point, 0, 1);
    const glm::vec4 direction = toLocal * glm::vec4(0, 0, 1, 0);
    if (std::abs(direction.z) < 1e-6f) {
        return false;  // Seen edge on.
    }
    // The rectangle lies in the local plane z = 0, so this solves origin.z + along * direction.z =
    // 0; an origin z of 6 and a direction z of 2 give -3.
    const float along = -origin.z / direction.z;
    const glm::vec2 hit = glm::vec2(origin) + glm::vec2(direction) * along;
    return GetRect().Contains(hit);
}

}  // namespace engine
