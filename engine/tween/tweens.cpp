/*
 * Static kills and counts that look up the tween system and hand it a predicate over its records.
 * Without a system each answers 0.
 */
#include "engine/tween/tweens.h"

#include "engine/core/game_object.h"
#include "engine/tween/internal/tween_system.h"

#include <string>

namespace Engine {

using internal::TweenRecord;
using internal::TweenSystem;

int Tweens::Kill(Object* target, bool complete) {
    TweenSystem* system = TweenSystem::TryGet();
    if (!system || !target) return 0;
    const std::int64_t id = target->GetInstanceID();
    const bool sceneObject = dynamic_cast<GameObject*>(target) != nullptr;
    return system->KillMatching(
        [id, sceneObject](const TweenRecord& r) {
            // A record counts only while its targetLife tests true. The owner test applies to a
            // scene object alone, so passing a component leaves its siblings' tweens running.
            return (r.targetLife && r.targetId == id) || (sceneObject && r.targetLife && r.ownerId == id);
        },
        complete);
}

int Tweens::KillById(std::int64_t id, bool complete) {
    TweenSystem* system = TweenSystem::TryGet();
    if (!system) return 0;
    // hasIntId guards the comparison, so a record without an integer ID can't match through its
    // intId value.
    return system->KillMatching([id](const TweenRecord& r) { return r.hasIntId && r.intId == id; }, complete);
}

int Tweens::KillById(std::string_view id, bool complete) {
    TweenSystem* system = TweenSystem::TryGet();
    // An empty ID would equal the stringId of records whose string is empty, so it kills nothing.
    if (!system || id.empty()) return 0;
    const std::string key(id); // the kills' callbacks may change the text the view shows
    return system->KillMatching([&key](const TweenRecord& r) { return r.stringId == key; }, complete);
}

int Tweens::ActiveCount() {
    TweenSystem* system = TweenSystem::TryGet();
    return system ? system->ActiveCount() : 0;
}

} // namespace Engine
