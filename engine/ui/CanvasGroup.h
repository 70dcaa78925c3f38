#pragma once

#include "engine/core/Component.h"

namespace engine {

// What the canvas groups above (and on) an object make of it.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Fades and locks a subtree of the user interface: `alpha` multiplies the opacity of every
// graphic below it; without `interactable` no selectable below it accepts input; without
// `blocksRaycasts` its graphics are not hit, so pointers reach whatever lies beneath. Groups
// nest, multiplying alphas and combining the flags, up to a group with `ignoreParentGroups`.
class CanvasGroup final : public Component {
    QUIVER_COMPONENT(CanvasGroup)

public:
    static void Reflect(auto& type) {
        type.Field("alpha", &CanvasGroup::_alpha)
            .Field("interactable", &CanvasGroup::_interactable)
            .Field("blocksRaycasts", &CanvasGroup::_blocksRaycasts)
            .Field("ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
    }

    float Alpha() const { return _alpha; }
    // [Limit: clamped to 0..1]
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    // Folds this group into the state its parents give; a disabled group changes nothing.
    GroupState Apply(const GroupState& parents) const;
    // The state at `object`, from the enabled groups on it and above it.
    static GroupState StateAt(const GameObject& object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine
