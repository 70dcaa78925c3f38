/*
 * Keeps a tree of placements, each stored relative to its parent, and works out world values on
 * demand. Setters write local values and call MarkChanged(), which marks the node and its
 * descendants dirty; world reads go through UpdateWorld(), which refreshes the ancestors first and
 * caches the result. World setters convert the wanted value into the parent's space and store it
 * as a local one. The caching rests on one rule: below a dirty node, everything is dirty too.
 * Changing the parent also restamps the subtree and informs the scene and the lifecycle code.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Degrees in [0, 360), with values a rounding error short of 360 reported as 0.
float WrapDegrees(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 below, while 370 gives
    // 10.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // Adding 360 to a tiny negative value can round to exactly 360, which would fall outside the
    // range.
    if (wrapped >= 360.0f - 1e-4f) {
        wrapped = 0.0f;
    }
    return wrapped;
}

// Divides by component and gives 0 where the divisor is near zero, so no infinity or NaN gets into
// a scale: (2,3,4) / (2,0,4) = (1,0,1).
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 result;
    for (int i = 0; i < 3; ++i) {
        result[i] = std::abs(b[i]) > 1e-12f ? a[i] / b[i] : 0.0f;
    }
    return result;
}

}  // namespace

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
    const glm::vec3 radians = glm::radians(degrees);
    const glm::quat x = glm::angleAxis(radians.x, glm::vec3(1, 0, 0));
    const glm::quat y = glm::angleAxis(radians.y, glm::vec3(0, 1, 0));
    const glm::quat z = glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
    // Applied to a vector, the rightmost factor acts first: Z, then X, then Y. ToEuler() relies on
    // this order.
    return y * x * z;
}

glm::vec3 Transform::ToEuler(const glm::quat& rotation) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the sine slightly past 1, for which asin returns NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    // Both pairs below carry a common factor cos(x), which cancels in atan2 while it is clearly
    // positive. Past this limit, at about 89.74 degrees, it is too near zero and the angles would
    // be mostly rounding noise.
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: Y and Z turn about the same axis; put it all in Y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    _localPosition = position;
    MarkChanged();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    // Keeps the rotation at unit length, which the matrix conversion in UpdateWorld() depends on;
    // otherwise errors would build up over repeated Rotate() calls.
    _localRotation = glm::normalize(rotation);
    MarkChanged();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    _localScale = scale;
    MarkChanged();
}

// The angles are computed from the quaternion, not stored, so they may differ from those that were
// set: (100,0,0) reads back as about (80,180,180), the same rotation.
glm::vec3 Transform::LocalEulerAngles() const {
    return ToEuler(_localRotation);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(FromEuler(degrees));
}

// Writes both fields before a single MarkChanged(), so the change counts once.
void Transform::SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    _localPosition = position;
    _localRotation = glm::normalize(rotation);
    MarkChanged();
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(const glm::vec3& position) {
    // World to parent space; w = 1 makes the inverse undo the parent's translation too. Under an
    // unrotated parent at (10,0,0) with scale 2, world (14,0,0) is stored as (2,0,0).
    _localPosition = _parent ? glm::vec3(glm::inverse(_parent->LocalToWorldMatrix()) * glm::vec4(position, 1.0f))
                             : position;
    MarkChanged();
}

glm::quat Transform::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}

void Transform::SetRotation(const glm::quat& rotation) {
    const glm::quat world = glm::normalize(rotation);
    // World rotation is parent * local, so the parent's inverse must stand on the left.
    _localRotation = _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * world) : world;
    MarkChanged();
}

glm::vec3 Transform::EulerAngles() const {
    return ToEuler(Rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(FromEuler(degrees));
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

// The product of the scales up the chain, by component. It leaves rotation out, so below a rotated
// parent with uneven scale it only approximates the real stretch.
glm::vec3 Transform::LossyScale() const {
    UpdateWorld();
    return _worldScale;
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}

glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}

glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

// Builds three perpendicular axes and turns them into a rotation whose +Z points at the target.
// With up (0,1,0) and forward (0,0,1), right comes out as (1,0,0).
void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 offset = target - Position();
    // A target at the own position gives no direction and normalize would divide by zero, so the
    // rotation stays as it is.
    if (glm::dot(offset, offset) < 1e-12f) {
        return;
    }
    const glm::vec3 forward = glm::normalize(offset);
    glm::vec3 right = glm::cross(worldUp, forward);
    if (glm::dot(right, right) < 1e-12f) {
        // Looking along the up vector: any right will do; keep the current one where possible.
        right = glm::cross(Up(), forward);
        // The own up can be parallel as well: an upright object looking at a point straight above
        // it. The Z axis then gives right = (-1,0,0).
        if (glm::dot(right, right) < 1e-12f) {
            right = glm::cross(glm::vec3(0, 0, 1), forward);
        }
    }
    right = glm::normalize(right);
    const glm::vec3 up = glm::cross(forward, right);
    SetRotation(glm::quat_cast(glm::mat3(right, up, forward)));
}

void Transform::Translate(const glm::vec3& worldOffset) {
    SetPosition(Position() + worldOffset);
}

void Transform::Rotate(const glm::vec3& degrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    SetLocalRotation(_localRotation * FromEuler(degrees));
}

// Returns the cached matrix by reference, so its contents change with a later update; copy it to
// keep a value.
const glm::mat4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return _localToWorld;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

// Uses the rotation alone, so scale and position have no effect and the length is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    return Rotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(Rotation()) * direction;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    // A cycle would make the walks up and down the tree run forever.
    if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("Cannot parent \"{}\" under its own descendant \"{}\"", Name(), parent->Name());
        return;
    }
    // Read the world placement and active state before detaching, because they depend on the old
    // parent.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();
    GameObject& object = GetGameObject();
    const bool wasActive = object.ActiveInHierarchy();

    DetachFromParent();
    if (parent != nullptr) {
        _parent = parent;
        parent->_children.push_back(this);
    }
    // A fresh serial for the whole subtree, since its nodes all have new ancestors now.
    ++s_hierarchyChangeCount;
    StampHierarchy(s_hierarchyChangeCount);
    // An object that becomes a root keeps its current scene; otherwise the parent's scene counts.
    Scene& newScene = parent ? parent->GetGameObject().GetScene() : object.GetScene();
    object.GetScene().OnParentChanged(object, newScene);

    // Solves for the local values that give the old world placement under the new parent. World
    // scale 6 below a parent of scale 2 becomes 3. When false, the local values stay and the
    // object may move in the world.
    if (worldPositionStays) {
        _localPosition = parent ? glm::vec3(glm::inverse(parent->LocalToWorldMatrix()) * glm::vec4(position, 1.0f))
                                : position;
        _localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * rotation) : rotation;
        _localScale = parent ? SafeDivide(scale, parent->LossyScale()) : scale;
    }
    // Needed even if no local value changed, because the cached world values came from the old
    // parent.
    MarkChanged();
    Lifecycle::OnHierarchyActiveMayHaveChanged(object, wasActive);
}

// Only unlinks. It neither marks the node dirty nor informs the scene, which is left to the
// caller.
void Transform::DetachFromParent() {
    if (_parent == nullptr) {
        return;
    }
    auto& siblings = _parent->_children;
    // A child is listed in its parent's `_children` as long as `_parent` is set; without that,
    // find would return end(), which erase must not get.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    _parent = nullptr;
}

Transform& Transform::Root() {
    Transform* root = this;
    while (root->_parent != nullptr) {
        root = root->_parent;
    }
    return *root;
}

size_t Transform::SiblingIndex() const {
    if (_parent == nullptr) {
        return GetGameObject().GetScene().RootIndex(GetGameObject());
    }
    const auto& siblings = _parent->_children;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    if (_parent == nullptr) {
        GetGameObject().GetScene().SetRootIndex(GetGameObject(), index);
        return;
    }
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The index counts positions after the removal, and larger ones mean last: in A, B, C, moving
    // A to 2 or beyond gives B, C, A.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

// Counts a transform as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* node = this; node != nullptr; node = node->_parent) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

// Walks down one name per level, taking the first child that matches and never going back to try a
// later one of the same name. An empty path returns this transform, and a trailing slash is
// ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty() && node != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : node->_children) {
            if (child->Name() == name) {
                next = child;
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(node);
}

void Transform::MarkChanged() {
    // The counters rise even on a node that is already dirty, as its local values may have changed
    // again. Those of descendants rise only when the walk below reaches them.
    ++_version;
    ++s_changeCount;
    if (_worldDirty) {
        // Descendants of a dirty transform are dirty already: reading a child's world placement
        // reads its parent's first.
        return;
    }
    // Set before the children are visited; from here until the next world read, further changes
    // stop at this node.
    _worldDirty = true;
    for (Transform* child : _children) {
        child->MarkChanged();
    }
}

void Transform::StampHierarchy(uint64_t serial) {
    _hierarchySerial = serial;
    for (Transform* child : _children) {
        child->StampHierarchy(serial);
    }
}

// Const because it only fills caches. The recursion climbs to the first clean ancestor or the root
// and computes downwards from there.
void Transform::UpdateWorld() const {
    if (!_worldDirty) {
        return;
    }
    // Translation * rotation * scale, built by columns: the rotation's columns scaled, then the
    // position. Placements are affine (their last row is 0 0 0 1), so the parent's product skips
    // the terms that are zero; the sums keep the order of a full product, and so its result.
    const glm::mat3 rotation = glm::mat3_cast(_localRotation);
    const glm::vec3 x = rotation[0] * _localScale.x;
    const glm::vec3 y = rotation[1] * _localScale.y;
    const glm::vec3 z = rotation[2] * _localScale.z;
    if (_parent != nullptr) {
        // Must come before the parent's cached fields are read below, as they may be stale.
        _parent->UpdateWorld();
        const glm::mat4& parent = _parent->_localToWorld;
        const glm::vec3 p0(parent[0]);
        const glm::vec3 p1(parent[1]);
        const glm::vec3 p2(parent[2]);
        const glm::vec3& t = _localPosition;
        _localToWorld[0] = glm::vec4(p0 * x.x + p1 * x.y + p2 * x.z, 0.0f);
        _localToWorld[1] = glm::vec4(p0 * y.x + p1 * y.y + p2 * y.z, 0.0f);
        _localToWorld[2] = glm::vec4(p0 * z.x + p1 * z.y + p2 * z.z, 0.0f);
        // The position also gets the parent's translation: local x = 2 under an unrotated parent
        // at x = 10 with scale 2 gives 2 * 2 + 10 = 14.
        _localToWorld[3] = glm::vec4(p0 * t.x + p1 * t.y + p2 * t.z + glm::vec3(parent[3]), 1.0f);
        // Normalized again so that rounding errors do not grow with the depth of the tree.
        _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
        _worldScale = _parent->_worldScale * _localScale;
    } else {
        _localToWorld = glm::mat4(glm::vec4(x, 0.0f), glm::vec4(y, 0.0f), glm::vec4(z, 0.0f),
                                  glm::vec4(_localPosition, 1.0f));
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _worldDirty = false;
}

}  // namespace engine
