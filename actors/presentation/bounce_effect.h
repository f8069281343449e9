#pragma once

#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "engine/tween/tween.h"

namespace Veltra {

class Base2DActor;

// Bounces its actor back up after a fall: by the fall height / `bounceDivider` when that is at
// least `minBounceHeight` (with the defaults, a fall of 2 units or more bounces up by half).
class BounceEffect : public Engine::Component {
public:
    // None: the actor on the same object.
    Engine::Weak<Base2DActor> actor;
    // World units.
    float minBounceHeight = 1;
    // Seconds of game time, up and down each.
    float bounceTime = 0.3f;
    float bounceDivider = 2;
    Engine::Vector3 startFallPos;
    Engine::Vector3 endFallPos;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnFallStarted();
    void OnFallFinished();

    Engine::CallbackList<>::Token _startedToken = 0;
    Engine::CallbackList<>::Token _finishedToken = 0;
    Engine::TweenHandle _bounce;
};

} // namespace Veltra
