/*
 * Fades a set of renderers out after a wait and brings them back when a matching actor enters the
 * trigger. OnTriggerEnter2D checks the renderers' state, finds the matching actor, starts the
 * fade-in, then consumes the actor. Fade-ins end in FinishAppearing, which plays the sound and
 * fires onAppear but does not restart the fade-out countdown; TriggerDisappear does that. The
 * routines hold weak references, since their component or actor can be destroyed while they wait.
 */
#include "abilities/props/show_object_after_trigger.h"

#include "abilities/props/sprite_fading.h"
#include "actors/base_2d_actor.h"
#include "actors/drag/hoistel.h"
#include "actors/presentation/emote_reaction.h"
#include "core/tags/tag_container.h"
#include "core/tags/tag_query.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Engine;

namespace Veltra {

namespace {

using internal::Present;
using internal::SetAlpha;

// Allows for float rounding, about one millionth near 1: 0.9999995 passes, 0.999 does not.
bool ApproximatelyOne(float alpha) {
    const float tolerance = std::max(1e-6f * std::max(std::abs(alpha), 1.0f), 8 * std::numeric_limits<float>::min());
    return std::abs(alpha - 1) < tolerance;
}

} // namespace

void ShowObjectAfterTrigger::OnCreate() { _disappearCoroutine = StartRoutine(this, Disappear(this)); }

void ShowObjectAfterTrigger::TriggerDisappear() {
    StopRoutine(_disappearCoroutine);
    _disappearCoroutine = StartRoutine(this, Disappear(this));
}

// True when no active renderer is at full alpha, so one at 0.5 counts as hidden. Inactive
// renderers are ignored here and in AllVisible, and an empty list makes both true.
bool ShowObjectAfterTrigger::AllHidden() const {
    return std::none_of(objectsToDisappearUntilTrigger.begin(), objectsToDisappearUntilTrigger.end(),
                        [](const Weak<SpriteRenderer>& renderer) {
                            return Present(renderer) && renderer->GetGameObject()->ActiveInHierarchy() &&
                                   ApproximatelyOne(renderer->GetColor().a);
                        });
}

bool ShowObjectAfterTrigger::AllVisible() const {
    return std::none_of(objectsToDisappearUntilTrigger.begin(), objectsToDisappearUntilTrigger.end(),
                        [](const Weak<SpriteRenderer>& renderer) {
                            return Present(renderer) && renderer->GetGameObject()->ActiveInHierarchy() &&
                                   renderer->GetColor().a < 1;
                        });
}

void ShowObjectAfterTrigger::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    // With onlyConsumeOneTrigger a single fully shown renderer refuses the actor; without it, only
    // a fully shown set does. An empty list counts as all visible and refuses every actor.
    if ((onlyConsumeOneTrigger && !AllHidden()) || AllVisible()) return;
    auto* touched = other->GetGameObject()->GetComponent<Base2DActor>();
    if (!touched) return;
    Base2DActor* triggerActor = touched->FindDeepestChildMatchingQuery(_triggerObjectTag.Get());
    if (!triggerActor) return;
    // Started before Consume, because the multi-tag version picks its renderers from the actor's
    // tags and needs the actor alive for that.
    StartRoutine(this, makeObjectsAppear(triggerActor));
    Consume(triggerActor);
    // Here the match was found beneath the touching actor, which is not itself consumed, so its
    // renderers are reset at the end of the frame.
    if (touched != triggerActor) StartRoutine(this, ResetRenderersAtEndOfFrame(touched));
    if (!reactToTrigger || !emoteManager) return;
    for (const auto& object : emoteActors)
        if (auto* actor = object ? object->GetComponent<Base2DActor>() : nullptr)
            emoteManager->GiveCharacterEmotion(actor, MoodUIType::VeryHappy);
}

Routine ShowObjectAfterTrigger::makeObjectsAppear(Weak<Base2DActor> /*triggerActor*/) {
    const Weak<ShowObjectAfterTrigger> self(this);
    const RoutineHandle shown = StartRoutine(this, internal::ShowOneAFrame(objectsToDisappearUntilTrigger));
    co_await shown;
    if (self) self->FinishAppearing();
}

void ShowObjectAfterTrigger::FinishAppearing() {
    internal::PlayIfSet(triggerConsumedSFX);
    onAppear.Invoke();
}

Routine ShowObjectAfterTrigger::Disappear(Weak<ShowObjectAfterTrigger> self) {
    return internal::DisappearOneAFrame(self);
}

Routine ShowObjectAfterTrigger::ResetRenderersAtEndOfFrame(Weak<Base2DActor> touched) {
    co_await WaitEndOfFrame();
    if (touched) touched->ResetRenderersRecursive();
}

void ShowObjectAfterTrigger::Consume(Base2DActor* triggerActor) {
    std::vector<Base2DActor*> hierarchy;
    triggerActor->GetGameObject()->GetComponentsInChildren<Base2DActor>(hierarchy, true);
    // Weak copies let the loop skip an actor that an earlier step has destroyed.
    std::vector<Weak<Base2DActor>> actors(hierarchy.begin(), hierarchy.end());
    for (const auto& actor : actors) {
        if (!actor) continue;
        actor->SetHoldingObject(nullptr);
        // An actor that does not start to fall is moved to the scene root, so that destroying the
        // trigger actor's object does not take it along.
        if (!actor->TryStartFall(true)) actor->GetTransform()->SetParent(nullptr);
    }
    if (Base2DActor::Hoistel* draggable = triggerActor->Draggable()) draggable->TryRelease(Input::MousePosition());
    Object::Destroy(triggerActor->GetGameObject());
}

Routine ShowObjectAfterTriggerMultiTag::makeObjectsAppear(Weak<Base2DActor> triggerActor) {
    const Weak<ShowObjectAfterTriggerMultiTag> self(this);
    // Chosen now: the trigger actor is destroyed before the last of them appears.
    std::vector<Weak<SpriteRenderer>> matching;
    Tags::TagContainer* tags = triggerActor ? triggerActor->GetTagContainer() : nullptr;
    for (const auto& entry : TagForSubObjects)
        if (tags && entry.Tag && tags->HasTag(entry.Tag.Get(), Tags::TagComparisonOperation::Match))
            matching.push_back(entry.SpriteRenderer);
    // Works on the local list, so nothing is read from the component between waits. With no
    // matches the loop is skipped, and the sound and onAppear still follow.
    for (const auto& renderer : matching) {
        if (!Present(renderer)) continue;
        SetAlpha(renderer.Get(), 1);
        co_await NextFrame();
        if (!self) co_return;
    }
    self->FinishAppearing();
}

} // namespace Veltra
