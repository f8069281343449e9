/*
 * Folds the settings of the canvas groups on and above an object into one effect, walking upwards
 * from the object.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

#include <cmath>

namespace Engine {

void CanvasGroup::SetAlpha(float alpha) {
    if (!std::isfinite(alpha)) {
        Debug::LogError(format("[CanvasGroup] alpha must be finite, got {}", alpha));
        return;
    }
    _alpha = Mathf::Clamp01(alpha);
}

CanvasGroup::Effect CanvasGroup::Combined(const GameObject* object) {
    Effect effect;
    for (const GameObject* at = object; at; at = at->ParentObject()) {
        const CanvasGroup* group = at->GetComponent<CanvasGroup>();
        // A disabled group is skipped before its ignore flag is read, so it can't cut the walk
        // short.
        if (!group || !group->IsEnabled()) continue;
        effect.alpha *= group->_alpha;
        effect.interactable = effect.interactable && group->_interactable;
        effect.blocksRaycasts = effect.blocksRaycasts && group->_blocksRaycasts;
        // Stops after merging this group's own values: alpha 0.5 under a parent's 0.5 gives 0.25,
        // but stays 0.5 if the inner group ignores parents.
        if (group->_ignoreParentGroups) break;
    }
    return effect;
}

} // namespace Engine
