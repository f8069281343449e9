#pragma once

#include "engine/core/component.h"

namespace Studio::Brackwell::Hoistel::Components {
class Hoistel;
}

namespace Veltra {

class SendGraphEvent;

// Fires its graph event on every frame in which its drag component is not grabbed.
class RunCustomEventOnNotDragged : public Engine::Component {
public:
    Engine::Weak<Studio::Brackwell::Hoistel::Components::Hoistel> Draggable;
    Engine::Weak<SendGraphEvent> EventToProc;

protected:
    void OnUpdate() override;
};

} // namespace Veltra
