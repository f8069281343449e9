#pragma once

#include "engine/core/component.h"

namespace Engine {

// Fades, locks and lets pointers through a whole UI subtree. Groups multiply down the
// hierarchy; one that ignores its parent groups starts afresh.
class CanvasGroup : public Component {
public:
    // 0..1, multiplied into every graphic below.
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    // Controls below can be used.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Graphics below are hit by pointers.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

    // What the enabled groups on and above `object` add up to.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect Combined(const GameObject* object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace Engine
