/*
 * Runs the transition as two tween tracks started together in Enter: a move of the actor's
 * transform and a colour fade of the global light. The move carries the control flow: its middle
 * callback raises the chosen event and its last one calls OnTweenComplete, which settles the end
 * values and changes state. The fade touches nothing but the light, so without one the transition
 * still runs to its end.
 */
#include "abilities/states/change_day_night_actor_state.h"

#include "actors/actor.h"
#include "engine/core/game_object.h"
#include "engine/render/light_2d.h"
#include "engine/tween/tween.h"
#include "flow/areas/light_object_collection.h"

namespace Veltra {

void ChangeDayNightActorState::Enter() {
    ActorState::Enter();
    Veltra::Actor* actor = Actor();
    Engine::Transform* sky = actor ? actor->GetTransform() : nullptr;
    if (!sky) return;
    Engine::Weak<ChangeDayNightActorState> self = this;
    // Chosen now: a later change of the field does not swap the picture shown.
    Engine::Weak<Engine::VoidGameEvent> show =
        _nextStateID.Value() == DayStateID ? _showTheSunEvent : _showTheMoonEvent;
    Engine::Weak<Engine::Transform> source = sky;
    // Each leg takes half, the fade the whole: with `_transitionTime` 1 the event comes at 0.5 s,
    // and move and fade both end at 1 s.
    const float half = _transitionTime * 0.5f;
    // The tweens target the actor's transform and the light, so that they end quietly when
    // either goes with its scene.
    Engine::Sequence::Create()
        .Append(Engine::Tween::MoveY(sky, _targetY, half))
        .AppendCallback([show, source] {
            if (show) show->Raise(source ? source->GetGameObject() : nullptr);
        })
        .Append(Engine::Tween::MoveY(sky, _startY, half))
        .AppendCallback([self] {
            if (self) self->OnTweenComplete();
        });
    if (Engine::Light2D* light = GetActiveGlobalLight()) {
        Engine::Weak<Engine::Light2D> lit = light;
        const Engine::Color from = _startLightColor;
        // The getter returns the captured start colour, so the fade begins there whatever colour
        // the light has now.
        Engine::Tween::Color(
            light, [from] { return from; },
            [lit](Engine::Color color) {
                if (lit) lit->color = color;
            },
            _targetLightColor, _transitionTime);
    }
}

Engine::Light2D* ChangeDayNightActorState::GetActiveGlobalLight() const {
    LightObjectCollection* lights = _lights.Get();
    if (!lights) return nullptr;
    for (LightObject* member : lights->Items()) {
        if (!member || !member->IsActiveAndEnabled()) continue;
        Engine::Light2D* light = member->Light();
        if (light && light->lightType == Engine::Light2DType::Global) return light;
    }
    return nullptr;
}

// Looks the actor and the light up again, since either may have changed or gone during the tweens.
// The state change comes last, after the end values are set.
void ChangeDayNightActorState::OnTweenComplete() {
    Veltra::Actor* actor = Actor();
    if (Engine::Transform* sky = actor ? actor->GetTransform() : nullptr) {
        Engine::Vector3 at = sky->Position();
        at.y = _startY;
        sky->SetPosition(at);
    }
    if (Engine::Light2D* light = GetActiveGlobalLight()) light->color = _targetLightColor;
    if (ActorStateMachine* machine = Parent()) machine->ChangeState(_nextStateID.Value());
}

} // namespace Veltra
