#pragma once

// Destroys its object once `lifeTime` seconds of game time have passed.

#include "engine/core/component.h"

namespace Veltra::Abilities {

class DestroyTimeBased : public Engine::Component {
public:
    float lifeTime = 3; // seconds of game time left

protected:
    void OnUpdate() override;
};

} // namespace Veltra::Abilities
