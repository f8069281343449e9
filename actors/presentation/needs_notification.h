#pragma once

#include "engine/core/component.h"

#include <vector>

namespace Engine {
class Sprite;
class SpriteRenderer;
class Transform;
} // namespace Engine

namespace Veltra {

class Draggable2DPawn;

// The bubble over a pawn that shows what it wants. It goes by itself after its display time,
// and sooner when its pawn is grabbed (or dropped) if it was shown so.
class NeedsNotification : public Engine::Component {
public:
    // Seconds of game time.
    float _displayTime = 3;
    bool destroyOnGrab = true;
    bool destroyOnDropped = false;
    Engine::Weak<Engine::SpriteRenderer> spriteRenderer;
    // Turned to face the way the pawn faces.
    std::vector<Engine::Weak<Engine::Transform>> flipPoints;

    float DisplayTime() const { return _displayTime; }
    Draggable2DPawn* Pawn() const { return _pawn.Get(); }

    void ShowNotification(Draggable2DPawn* parent, Engine::Sprite* neededSprite, bool rightwardFacing,
                          bool shouldDestroyOnGrab, bool shouldDestroyOnDropped);

protected:
    void OnUpdate() override;

private:
    Engine::Weak<Draggable2DPawn> _pawn;
};

} // namespace Veltra
