#pragma once

// A toy car that, tapped, drives its body out to a local x and back: a touch released within
// the drag configuration's debounce time is a tap; one held longer, or one during a drive,
// does nothing.
//
//     car->transformToMove = body;   // a child of the draggable toy
//     car->hoistel = draggable;      // whose touches are watched
//
// Each leg takes `travelTime` seconds of game time. Nothing is saved.

#include "engine/async/routine.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "engine/tween/tween.h"

#include <cstdint>

namespace Studio::Brackwell::Hoistel::Components {
class Hoistel;
}

namespace Veltra::Abilities {

class ToyCarAbility : public Engine::Component {
public:
    using Hoistel = Studio::Brackwell::Hoistel::Components::Hoistel;

    // Set in the editor.
    Engine::Weak<Engine::Transform> transformToMove;
    float travelDistance = 3; // the local x driven to, not an offset
    float travelTime = 1;     // game seconds per leg
    Engine::Weak<Hoistel> hoistel;

    bool IsAnimating() const { return isAnimating; }
    Engine::Vector3 OriginalLocalPosition() const { return originalLocalPosition; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static Engine::Routine Drive(Engine::Weak<ToyCarAbility> self);
    void TouchStarted();
    void TouchEnded();

    Engine::Vector3 originalLocalPosition;
    bool isAnimating = false;
    Engine::RoutineHandle travelRoutine;
    Engine::TweenHandle travelTween;
    double triggerWindow = 0; // game time
    Engine::Weak<Hoistel> _listening;
    std::uint64_t _touchedToken = 0;
    std::uint64_t _endTouchedToken = 0;
};

} // namespace Veltra::Abilities
