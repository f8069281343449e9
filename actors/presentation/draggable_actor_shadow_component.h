#pragma once

#include "engine/core/component.h"

namespace Veltra {

// The shadow under a draggable actor. How it is placed, sized and layered for the actor's
// situation (in a tray, grabbed, held, resting) comes with the shadows' own work; the actor
// asks it to follow whenever its situation changes.
class DraggableActorShadowComponent : public Engine::Component {
public:
    // Re-places the shadow for the actor's situation now; nothing while its object is inactive.
    virtual void ManageShadow();
};

} // namespace Veltra
