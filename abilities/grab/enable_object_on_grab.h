#pragma once

#include "engine/core/component.h"

namespace Engine {
class GameObject;
class Object;
} // namespace Engine

namespace Veltra {

class Base2DActor;

// Switches an object on when its actor is first grabbed (wired to the drag component's grab
// event); nothing here switches it off again.
class EnableObjectOnGrab : public Engine::Component {
public:
    // Empty: the actor on this object, looked up at creation.
    Engine::Weak<Base2DActor> targetActor;
    Engine::Weak<Engine::GameObject> targetObject;

    // `source`: the grabbed drag component.
    void OnGrabbed(Engine::Object* source);

protected:
    void OnCreate() override;
};

} // namespace Veltra
