/*
 * Switches the listed objects off when the touching actor, or one found beneath it, matches the
 * tag query. With turnsBackOn, a routine then waits in real time and switches them on again
 * through Show.
 */
#include "abilities/props/hide_object_after_trigger.h"

#include "abilities/props/sprite_fading.h"
#include "core/tags/tag_query.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"

namespace Veltra {

// Going through Show means onShown also fires at creation.
void HideObjectAfterTrigger::OnCreate() { Show(); }

void HideObjectAfterTrigger::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (!other) return;
    Base2DActor* touched = _actors.GetComponent(other->GetGameObject());
    if (touched && touched->FindDeepestChildMatchingQuery(triggerObjectTag.Get())) Hide();
}

void HideObjectAfterTrigger::Hide() {
    for (const auto& object : objectsToTurnOffWhenTriggered)
        if (object) object->SetActive(false);
    internal::PlayIfSet(hideSoundSet);
    if (!turnsBackOn) return;
    // Only one wait runs at a time: with 60 seconds set, a second pass at second 50 moves the
    // return to second 110.
    Engine::StopRoutine(_showRoutine);
    _showRoutine = Engine::StartRoutine(this, ShowLater(this));
    onHidden.Invoke();
}

void HideObjectAfterTrigger::Show() {
    for (const auto& object : objectsToTurnOffWhenTriggered)
        if (object) object->SetActive(true);
    onShown.Invoke();
}

Engine::Routine HideObjectAfterTrigger::ShowLater(Engine::Weak<HideObjectAfterTrigger> self) {
    co_await Engine::WaitRealSeconds(self->turnBackOnTime);
    if (self) self->Show();
}

} // namespace Veltra
