/*
 * Polls a script variable every frame and turns a downward crossing of the threshold into one
 * event and one bubble. wasAboveThreshold is the latch between frames: OnStart seeds it, firing
 * clears it and a later rise sets it again.
 */
#include "actors/presentation/fullness_listener.h"

#include "actors/base_2d_actor.h"
#include "actors/presentation/needs_notification.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scripting/object_variables.h"

namespace Veltra {

float FullnessListener::Fullness() const {
    // A missing variable set or an undefined name reads as 0.
    const Engine::ObjectVariables* variables = scriptGraphVariables.Get();
    if (!variables || !variables->declarations.IsDefined(fullnessVariableName)) return 0;
    return variables->declarations.Get<float>(fullnessVariableName);
}

// An actor that starts at or below the threshold raises nothing until its value has first risen
// above it.
void FullnessListener::OnStart() { wasAboveThreshold = Fullness() > threshold; }

void FullnessListener::OnUpdate() {
    // Without this return, variables that vanish at run time would read as 0 and could pass for a
    // drop.
    if (!scriptGraphVariables) return;
    const float fullness = Fullness();
    // With a threshold of 0.5, the values 0.6, 0.5, 0.4 fire at 0.4: exactly 0.5 neither fires nor
    // rearms.
    if (wasAboveThreshold && fullness < threshold) {
        onFullnessBelowThreshold.Invoke();
        ShowNeed();
        wasAboveThreshold = false;
    } else if (fullness > threshold) {
        wasAboveThreshold = true;
    }
}

void FullnessListener::ShowNeed() {
    Engine::Transform* spawn = needsSpawnPoint.Get();
    Base2DActor* actor = parent.Get();
    if (!spawn || !actor) {
        Engine::Debug::LogWarning("[FullnessListener] needsSpawnPoint or parent not set, could not show the need");
        return;
    }
    Engine::GameObject* made =
        Engine::Instantiate(needsNotificationTemplate.Get(), spawn->Position(), Engine::Quaternion::Identity(), spawn);
    NeedsNotification* bubble = made ? made->GetComponent<NeedsNotification>() : nullptr;
    if (!bubble) {
        // The copy already exists in the scene, so it is removed rather than left there unfilled.
        if (made) Engine::Object::Destroy(made);
        Engine::Debug::LogWarning("[FullnessListener] needsNotificationTemplate has no NeedsNotification");
        return;
    }
    bubble->ShowNotification(actor, needsNotificationSprite.Get(),
                             spawn->Position().x >= actor->GetTransform()->Position().x, false, true);
}

} // namespace Veltra
