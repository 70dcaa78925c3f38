/*
 * Combines the alpha and the two flags of nested groups in either of two directions. Apply folds
 * one group into a state handed down from its parents, while StateAt starts at an object and
 * climbs. Both skip disabled groups and stop inheriting at a group that ignores its parents.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/ui/ComponentLookup.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = std::clamp(alpha, 0.0f, 1.0f);
}

GroupState CanvasGroup::Apply(const GroupState& parents) const {
    if (!Enabled()) {
        return parents;
    }
    // Reflection binds the field itself, so a value can arrive without passing through SetAlpha;
    // it is clamped again where it is used.
    const float alpha = std::clamp(_alpha, 0.0f, 1.0f);
    if (_ignoreParentGroups) {
        return GroupState{alpha, _interactable, _blocksRaycasts};
    }
    return GroupState{parents.alpha * alpha, parents.interactable && _interactable,
                      parents.blocksRaycasts && _blocksRaycasts};
}

GroupState CanvasGroup::StateAt(const GameObject& object) {
    // Walk up to the first group that ignores its parents; every product here is order-free.
    GroupState state;
    for (const GameObject* current = &object; current != nullptr; current = current->Parent()) {
        const CanvasGroup* group = FindExactComponent<CanvasGroup>(*current);
        if (group == nullptr || !group->Enabled()) {
            continue;
        }
        const float alpha = std::clamp(group->_alpha, 0.0f, 1.0f);
        // Two nested groups at 0.5 leave 0.25.
        state.alpha *= alpha;
        state.interactable = state.interactable && group->_interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->_blocksRaycasts;
        // Tested after the group is folded in, so its own values still count.
        if (group->_ignoreParentGroups) {
            break;
        }
    }
    return state;
}

}  // namespace engine
