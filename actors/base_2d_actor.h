#pragma once

#include "actors/actor.h"

namespace Studio::Brackwell::Hoistel::Components {
class Hoistel;
}

namespace Veltra {

class Controller;

// The draggable, holdable actor of the 2D world, bound to the drag component on its object.
class Base2DActor : public Actor {
public:
    using Hoistel = Studio::Brackwell::Hoistel::Components::Hoistel;

    // The drag component on the same object, looked up once; none without one.
    Hoistel* Draggable();
    // A stationary actor stays where its scene put it: its place is neither saved nor loaded.
    bool IsDraggableStationary();

    // The controller possessing the actor, or none.
    Veltra::Controller* Controller() const { return _controller.Get(); }
    // Called by the controller when it possesses or gives up the actor.
    void NotifyControllerChanged(Veltra::Controller* controller);

private:
    Engine::Weak<Veltra::Controller> _controller;
    Engine::Weak<Hoistel> _draggable;
};

} // namespace Veltra
