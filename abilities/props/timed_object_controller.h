#pragma once

// Blinks an object: off for a random [xMin, xMax], on for a random [yMin, yMax] seconds of game
// time, while enabled; disabled, it leaves the object off.

#include "engine/async/routine.h"
#include "engine/core/component.h"

namespace Veltra::Abilities {

class TimedObjectController : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Engine::GameObject> targetObject;
    float xMin = 1, xMax = 5; // seconds off
    float yMin = 1, yMax = 5; // seconds on

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static Engine::Routine Blink(Engine::Weak<TimedObjectController> self);
    void SetTargetActive(bool active);

    Engine::RoutineHandle _blink;
    bool _started = false;
};

} // namespace Veltra::Abilities
