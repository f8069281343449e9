#pragma once

#include "items/machines/fixed_spawner.h"

#include <string>

namespace Veltra {

namespace Tags {
class TagQuery;
}

// A fixed spawner filled again by the objects placed on it: each matching one is consumed, and
// every `_reloadingObjectRequiredCount` of them refill it.
class ReloadableSpawner : public FixedSpawner {
public:
    // Set in the editor.
    // None takes every actor.
    Engine::Weak<Tags::TagQuery> _reloadingObjectQuery;
    int _reloadingObjectRequiredCount = 1;
    // Keyed effects played on the spawner per consumed object; empty: none.
    std::string _consumedEffectKey;
    // Custom visual-script event fired on the spawner at each refill with the last consumed
    // actor; empty: none.
    std::string _graphReloadableResetEventName;

    int CurrentReloadingObjectCount() const { return _currentReloadingObjectCount; }

    // The drag components' placed event: `source` placed onto `target`.
    void NotifyObjectPlaced(Engine::Object* source, Engine::Object* target);

private:
    int _currentReloadingObjectCount = 0;
};

} // namespace Veltra
