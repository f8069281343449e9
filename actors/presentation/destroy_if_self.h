#pragma once

#include "engine/assets/wired_event.h"
#include "engine/core/component.h"

namespace Veltra {

// Destroys its object when an authored event names `self` (the object or one of its components)
// as its source: the abilities granted to the actor there are cancelled first.
class DestroyIfSelf : public Engine::Component {
public:
    // A scene object or a component.
    Engine::Weak<Engine::Object> self;
    // Raised just before the object is destroyed.
    Engine::WiredEvent<> onDestroy;

    // Bound to authored events that pass an object; another source is ignored.
    void DestroyIfSelfSent(Engine::Object* source);
};

} // namespace Veltra
