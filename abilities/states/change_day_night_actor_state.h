#pragma once

// The sky's transition between day and night: the sun and moon actor dips to `_targetY`, the
// sun or moon event is raised at the lowest point, it rises back to `_startY` and the machine
// goes on to `_nextStateID`; meanwhile the scene's global light fades from one colour to the
// other over the whole `_transitionTime`. Leaving the state early does not stop it.

#include "actors/states/actor_state.h"
#include "engine/assets/game_event.h"
#include "engine/assets/value_reference.h"
#include "engine/math/color.h"

namespace Engine {
class Light2D;
}

namespace Veltra {

class LightObjectCollection;

class ChangeDayNightActorState : public Engine::AssetType<ChangeDayNightActorState, ActorState> {
public:
    static constexpr const char* DayStateID = "sun_and_moon.day";

    // Set in the editor. World y of the actor at rest and at the lowest point.
    float _startY = 0;
    float _targetY = 0;
    Engine::Color _startLightColor = Engine::Color::White();
    Engine::Color _targetLightColor = Engine::Color::White();
    float _transitionTime = 1; // seconds of game time
    Engine::Weak<LightObjectCollection> _lights;
    Engine::StringReference _nextStateID;
    Engine::Weak<Engine::VoidGameEvent> _showTheSunEvent;
    Engine::Weak<Engine::VoidGameEvent> _showTheMoonEvent;

    void Enter() override;
    // The first light of `_lights` that is active, enabled and global; none when there is none.
    Engine::Light2D* GetActiveGlobalLight() const;
    // The end of the sequence: the actor at rest, the light at its target, the next state.
    void OnTweenComplete();
};

} // namespace Veltra
