#include "abilities/props/hide_objects_after_time.h"

#include "abilities/props/sprite_fading.h"
#include "actors/base_2d_actor.h"
#include "core/tags/tag_container.h"
#include "engine/core/game_object.h"

using namespace Engine;

namespace Veltra::Abilities {

using internal::Present;
using internal::SetAlpha;

void HideObjectsAfterTime::OnCreate() {
    if (HideOnAwake) _routine = StartRoutine(this, Disappear(this));
}

void HideObjectsAfterTime::TriggerDisappear() {
    StopRoutine(_routine);
    _routine = StartRoutine(this, Disappear(this));
}

void HideObjectsAfterTime::TriggerAppear(Base2DActor* triggeringActor) {
    StopRoutine(_routine);
    // A fade-in that finishes at once has already stored the fade-out it started.
    const RoutineHandle started = StartRoutine(this, makeObjectsAppear(triggeringActor));
    if (started.IsRunning()) _routine = started;
}

Routine HideObjectsAfterTime::makeObjectsAppear(Weak<Base2DActor> triggerActor) {
    const Weak<HideObjectsAfterTime> self(this);
    if (!TagForSubObjects.empty()) {
        // All in one frame: only what the actor is tagged for stays shown.
        for (const auto& renderer : objectsToDisappearUntilTrigger)
            if (Present(renderer)) SetAlpha(renderer.Get(), 0);
        Tags::TagContainer* tags = triggerActor ? triggerActor->GetTagContainer() : nullptr;
        for (const auto& entry : TagForSubObjects)
            if (tags && entry.Tag && tags->HasTag(entry.Tag.Get(), Tags::TagComparisonOperation::Match) &&
                Present(entry.SpriteRenderer))
                SetAlpha(entry.SpriteRenderer.Get(), 1);
        FinishAppearing();
        co_return;
    }
    const RoutineHandle shown = StartRoutine(this, internal::ShowOneAFrame(objectsToDisappearUntilTrigger));
    co_await shown;
    if (self) self->FinishAppearing();
}

void HideObjectsAfterTime::FinishAppearing() {
    internal::PlayIfSet(triggerConsumedSFX);
    onAppear.Invoke();
    // Replaces the fade-in that is running this, which then ends at once.
    _routine = StartRoutine(this, Disappear(this));
}

Routine HideObjectsAfterTime::Disappear(Weak<HideObjectsAfterTime> self) {
    return internal::DisappearOneAFrame(self);
}

} // namespace Veltra::Abilities
