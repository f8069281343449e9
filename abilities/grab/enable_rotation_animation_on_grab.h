#pragma once

#include "engine/core/component.h"

namespace Engine {
class Object;
}

namespace Veltra {

class Base2DActor;

// Lets its actor turn toward its target rotations once it is grabbed (wired to the drag
// component's grab event).
class EnableRotationAnimationOnGrab : public Engine::Component {
public:
    // Empty: the actor on this object, looked up at creation.
    Engine::Weak<Base2DActor> targetActor;

    // `source`: the grabbed drag component.
    void OnGrabbed(Engine::Object* source);

protected:
    void OnCreate() override;
};

} // namespace Veltra
