#pragma once

#include "engine/core/component.h"

namespace Veltra {

class Actor;

// Drains its actor's container by one count every `NotifyTime` seconds of game time while the
// actor is in a timed drain state; other states are left alone.
class NotifyStateOverTime : public Engine::Component {
public:
    Engine::Weak<Actor> actor;
    float NotifyTime = 20;

protected:
    void OnUpdate() override;

private:
    float _notifyTime = 0;
};

} // namespace Veltra
