/*
 * Plants a randomly chosen template into overlapped fields that are in the start state, at most
 * one field per frame, until the ability goes or is stopped. PlantOverlapped picks the field and
 * PlantInto does the rest: it creates the actor, registers it with the area, places it at once or
 * by a drop tween, and then tells the field's state, the field and the event, in that order. Tween
 * and marker outlive the call, so they work on copied values and weak links.
 */
#include "abilities/character_abilities/plant_ability.h"

#include "abilities/character_abilities/harvest_ability.h"
#include "abilities/effects/effect.h"
#include "abilities/states/i_notify_overlap_state.h"
#include "actors/drag/hoistel.h"
#include "actors/states/actor_state_machine.h"
#include "core/state_machines/state.h"
#include "engine/assets/object_template.h"
#include "engine/assets/random.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "flow/areas/area.h"
#include "flow/settings/game_settings.h"
#include "items/farming/field.h"
#include "items/farming/planted_2d_object.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Veltra {

namespace {

constexpr float kPlantedMarkerWait = 0.25f;

// Runs on the planted actor, so that it dies with it.
Engine::Routine ShowPlantedMarker(Engine::Weak<Engine::ObjectTemplate> markerTemplate, Engine::Weak<Engine::Sprite> sprite,
                                  Engine::Vector3 at, Engine::Weak<Engine::Transform> parent) {
    // The template, sprite and parent are weak links read only after the wait, since any of them
    // may go in the meantime.
    co_await Engine::WaitSeconds(kPlantedMarkerWait);
    internal::ShowHarvestMarker(markerTemplate.Get(), at, parent.Get(), sprite.Get(), "1");
}

} // namespace

// Plant

Engine::ObjectTemplate* PlantAbility::GetPlantedActorTemplate() {
    if (_plantedActorTemplates.empty()) return nullptr;
    // The index must stay below the size, so this relies on Range leaving out its upper bound:
    // three templates give 0, 1 or 2.
    const int index = Engine::Random::Range(0, static_cast<int>(_plantedActorTemplates.size()));
    return _plantedActorTemplates[static_cast<std::size_t>(index)].Get();
}

Engine::Routine PlantAbility::RunActionAbility(Engine::Weak<CharacterAbilityManager>, CharacterAbilityArgs) {
    return Plant(this);
}

Engine::Routine PlantAbility::Plant(Engine::Weak<PlantAbility> self) {
    while (self) {
        self->PlantOverlapped();
        co_await Engine::NextFrame();
    }
}

void PlantAbility::PlantOverlapped() {
    const std::string startState = _startStateID.Value();
    for (const Engine::Weak<Base2DActor>& actor : GetOverlappedActors()) {
        Base2DActor* field = actor.Get();
        if (!field || field->IsDestroyed()) continue;
        const ActorStateMachine* machine = field->StateMachine();
        const StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
        // A field without a machine or without a current state is passed over, even when
        // _startStateID is empty.
        if (!current || current->ID() != startState) continue;
        // A field whose state stays put while it holds a plant must not be planted every frame.
        if (auto* plot = dynamic_cast<Field*>(field); plot && plot->PlantedActor()) continue;
        PlantInto(field);
        // Stopping here limits planting to one field per frame. It also ends the walk over the
        // reused overlap list, which creating an actor might have changed.
        return;
    }
}

void PlantAbility::PlantInto(Base2DActor* field) {
    Engine::ObjectTemplate* plantedTemplate = GetPlantedActorTemplate();
    Engine::GameObject* made = plantedTemplate ? Engine::Instantiate(plantedTemplate, field->GetTransform()) : nullptr;
    auto* planted = made ? made->GetComponent<Base2DActor>() : nullptr;
    if (!planted) {
        // A template whose root carries no Base2DActor would leave a stray object under the field,
        // so it is removed before anything refers to it.
        if (made) Engine::Object::Destroy(made);
        return;
    }
    // An ordinary actor of the area from now on: it is saved with it.
    if (Area* area = field->CurrentArea(); area && !area->FindActor(planted->ID(), true)) area->AddActor(planted);
    const Engine::Vector3 fieldAt = field->GetTransform()->Position();
    const Engine::Vector2 target{fieldAt.x, fieldAt.y};
    const Engine::Vector3 markerAt = fieldAt + _notificationOffset;
    // The marker goes under the field's parent, so it is not a child of the field or of the plant.
    Engine::Weak<Engine::Transform> markerParent = field->GetTransform()->Parent();
    Engine::Weak<Base2DActor> plantedLink = planted;
    Engine::Weak<Engine::ObjectTemplate> markerTemplate = _notificationTemplate;
    Engine::Weak<Engine::Sprite> markerSprite = _plantNotificationSprite;
    // Copied to a local so that the lambda below captures values and not this; it may run after
    // the ability has gone.
    const bool showNotification = _showNotification;
    const auto startMarker = [=] {
        if (showNotification && plantedLink)
            Engine::StartRoutine(plantedLink.Get(), ShowPlantedMarker(markerTemplate, markerSprite, markerAt, markerParent));
    };
    Base2DActor::Hoistel* draggable = planted->Draggable();
    if (_animatePlanting && draggable) {
        // The drop starts at the owner's position. Without an owner it starts at the field, and
        // the tween then moves nowhere.
        const Engine::Vector3 ownerAt = Owner() ? Owner()->GetTransform()->Position() : fieldAt;
        const Engine::Vector2 start{ownerAt.x, ownerAt.y};
        draggable->ImmediatelyUpdatePosition(start);
        GameSettings* settings = GameSettings::Exists() ? GameSettings::Instance() : nullptr;
        const float dropTime = settings ? settings->characterDropTime : 0.3f;
        const std::string effectKey = _plantedEffectName.Value();
        Engine::Weak<Base2DActor::Hoistel> drag = draggable;
        Engine::Weak<GameSettings> curve = settings;
        Engine::Tween::Float(0, 1, dropTime,
                             [drag, curve, start, target](float v) {
                                 if (!drag) return;
                                 // x runs evenly from start to target, while y is the target
                                 // height plus the curve's share of the vertical distance. From
                                 // (2, 5) to (6, 1), with v at 0.5 and a curve value of 0.5, the
                                 // plant is at (4, 3). Without settings the height is 0, so it
                                 // slides along at the target's y.
                                 const float height = curve ? curve->characterDropYCurve.Evaluate(v) : 0.0f;
                                 drag->ImmediatelyUpdatePosition(
                                     {start.x + std::clamp(v, 0.0f, 1.0f) * (target.x - start.x),
                                      target.y + std::fabs(start.y - target.y) * height});
                             })
            .SetTarget(planted)
            .OnComplete([drag, plantedLink, target, effectKey, startMarker] {
                // The curve need not end at 0, so the final position is set exactly before the
                // effects and the marker start.
                if (drag) drag->ImmediatelyUpdatePosition(target);
                if (plantedLink) Effect::TriggerEffects(plantedLink->GetGameObject(), effectKey, nullptr);
                startMarker();
            });
    } else {
        if (draggable) {
            // Only this branch asks for a depth update and places the plant in one step; the
            // planted effects belong to the animated branch.
            draggable->RequiresDepthUpdate = true;
            draggable->ImmediatelyUpdatePosition(target);
        }
        startMarker();
    }
    if (const ActorStateMachine* machine = field->StateMachine())
        if (auto* state = dynamic_cast<INotifyOverlapState*>(machine->CurrentState())) {
            // The state may keep the callback beyond this call, so it holds the ability weakly and
            // returns 0 once that has gone.
            Engine::Weak<PlantAbility> self = this;
            state->NotifyOverlappedBy(this, planted,
                                      [self](AbilityEffectTrigger trigger, Engine::GameObject* go, Actor* target,
                                             const Tags::TagQuery* query, Actor* owner) {
                                          return self ? self->PlayEffects(trigger, go, target, query, owner) : 0.0f;
                                      });
        }
    // This link is what PlantOverlapped checks on the next frame to skip an occupied field. It
    // becomes null when the planted actor is not a Planted2DObject, and then only a change of the
    // field's state prevents another planting.
    if (auto* plot = dynamic_cast<Field*>(field)) plot->SetPlantedActor(dynamic_cast<Planted2DObject*>(planted));
    // Raised last, so that listeners find the field already linked to its plant. In the animated
    // case the drop has only been started by then.
    if (Engine::ObjectGameEvent* planted_ = ThingPlantedEvent.Get()) planted_->Raise(Owner(), planted);
}

} // namespace Veltra
