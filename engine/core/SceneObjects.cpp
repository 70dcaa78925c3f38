/*
 * Deep-copies object trees and passes creation, removal and persistence calls on to the current
 * engine and its scenes. A copy is made in two passes: CopyTree builds every object and component
 * and records each original with its copy, then CopyFields fills in the fields. The second pass
 * has to wait because a field may refer to something later in the tree. Hooks start only when the
 * copy is complete.
 */
#include "engine/core/SceneObjects.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Originals and their copies, sorted by original once the tree is copied. Kept from one copy to
// the next (copies made while one is being made, from its hooks, use one of their own), so that a
// copy made in play takes no memory for its bookkeeping.
class CopyMap final : public ReferenceRemap {
public:
    // A binary search, so Sort must run after the last Add. Null or an object outside the copied
    // tree comes back unchanged, which keeps outside references as they are.
    Object* Remap(Object* original) const override {
        const auto found = std::lower_bound(map.begin(), map.end(), original,
                                            [](const auto& entry, const Object* key) { return entry.first < key; });
        return found != map.end() && found->first == original ? found->second : original;
    }
    void Add(const Object* original, Object* copy) { map.emplace_back(original, copy); }
    void Sort() {
        std::sort(map.begin(), map.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    void Clear() {
        map.clear();
        components.clear();
    }

    std::vector<std::pair<const Object*, Object*>> map;
    // The components whose fields CopyFields copies. Transforms are only in `map`, because
    // CopyTree sets their values itself.
    std::vector<std::pair<const Component*, Component*>> components;
    bool inUse = false;
};

GameObject& CopyTree(const GameObject& source, Scene& scene, Transform* parent, CopyMap& copies) {
    GameObject& copy = scene.CreateGameObjectUnstarted(source.Name(), parent);
    copy.SetTag(source.Tag());
    copy.SetLayer(source.Layer());
    // The unstarted setters store the flags without running hooks, since the copy's fields are not
    // filled in yet.
    copy.SetActiveUnstarted(source.ActiveSelf());
    const Transform& from = source.GetTransform();
    Transform& to = copy.GetTransform();
    to.SetLocalPositionAndRotation(from.LocalPosition(), from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    copies.Add(&source, &copy);
    copies.Add(&from, &to);
    // Starts at 1 because the first component is the transform, which the new object already has
    // and which was copied above.
    for (size_t i = 1; i < source.ComponentCount(); ++i) {
        const Component& original = source.GetComponentAt(i);
        Component& component = copy.AddComponentUnstarted(original.Type());
        component.SetEnabledUnstarted(original.Enabled());
        copies.Add(&original, &component);
        copies.components.emplace_back(&original, &component);
    }
    for (size_t i = 0; i < from.ChildCount(); ++i) {
        CopyTree(from.GetChild(i).GetGameObject(), scene, &to, copies);
    }
    return copy;
}

void CopyFields(const CopyMap& copies) {
    for (const auto& [original, copy] : copies.components) {
        // One type serves both sides, since CopyTree created the copy from the original's type.
        const ComponentType& type = original->Type();
        const void* source = type.self(const_cast<Component*>(original));
        void* destination = type.self(copy);
        for (const Field& field : type.fields) {
            // The map goes along so that a reference to an original inside the tree is turned into
            // one to its copy.
            CopyFieldValue(*field.type, field.Address(destination), field.Address(source), &copies);
        }
    }
}

Scene& TargetScene(Transform* parent) {
    return parent ? parent->GetGameObject().GetScene() : Engine::Current().Scenes().ActiveScene();
}

}  // namespace

GameObject& CreateGameObject(std::string name, Transform* parent) {
    return TargetScene(parent).CreateGameObject(std::move(name), parent);
}

GameObject& InstantiateInto(Scene& scene, const GameObject& original, Transform* parent, bool worldPositionStays) {
    detail::CopyRequest request;
    request.worldPositionStays = worldPositionStays;
    return *detail::MakeCopy(scene, original, parent, request).root;
}

GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    return InstantiateInto(TargetScene(parent), original, parent, worldPositionStays);
}

GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    detail::CopyRequest request;
    // Pointers to the arguments are enough, because MakeCopy is done with the request before this
    // returns.
    request.position = &position;
    request.rotation = &rotation;
    return *detail::MakeCopy(TargetScene(parent), original, parent, request).root;
}

void Destroy(Object* object, float delaySeconds) {
    Engine::Current().Destroy(object, delaySeconds);
}

void DontDestroyOnLoad(GameObject& object) {
    Engine::Current().Scenes().DontDestroyOnLoad(object);
}

namespace detail {

CopyResult MakeCopy(Scene& scene, const GameObject& original, Transform* parent, const CopyRequest& request) {
    static CopyMap kept;
    CopyMap local;
    // A copy started while the kept map is in use gets the local one, so it cannot clear entries
    // still needed.
    CopyMap& copies = kept.inUse ? local : kept;
    copies.Clear();
    copies.inUse = true;
    GameObject& copy = CopyTree(original, scene, parent, copies);
    copies.Sort();
    CopyFields(copies);
    // Only the root is renamed: "Gun" becomes "Gun(Clone)", and copying that gives
    // "Gun(Clone)(Clone)".
    copy.SetName(original.Name() + "(Clone)");
    // A given position needs a rotation with it and overrides worldPositionStays. With neither,
    // the local values from CopyTree stand: an original at local x 1 under a plain parent at x 10,
    // copied to the root, lands at 1, or at 11 with worldPositionStays.
    if (request.position != nullptr) {
        copy.GetTransform().SetPositionAndRotation(*request.position, *request.rotation);
    } else if (request.worldPositionStays) {
        const Transform& from = original.GetTransform();
        copy.GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
    }
    CopyResult result{&copy, nullptr};
    if (request.wanted != nullptr) {
        // Remap hands back `wanted` itself when it was not copied, which is what the assertion
        // below detects.
        result.component = static_cast<Component*>(copies.Remap(const_cast<Component*>(request.wanted)));
        assert(result.component != request.wanted && "Component not in the copied subtree");
    }
    // Given back before the hooks run, so an Instantiate inside one can reuse the kept map. From
    // here on only the plain pointers in `result` are needed.
    copies.inUse = false;
    Lifecycle::StartSubtree(copy);
    return result;
}

Scene& SceneFor(Transform* parent) {
    return TargetScene(parent);
}

}  // namespace detail

}  // namespace engine
