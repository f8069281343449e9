#pragma once

#include "engine/core/component.h"

#include <vector>

namespace Engine {
class Sprite;
class SpriteRenderer;
} // namespace Engine

namespace Veltra {

class Draggable2DPawn;
class SpriteResizer;

// The bubble over a pawn that shows what it needs, for a while or until the pawn is picked up
// (or put down).
class NeedsNotification : public Engine::Component {
public:
    // Seconds of game time the bubble stays.
    float _displayTime = 3;
    bool destroyOnGrab = true;
    bool destroyOnDropped = false;
    Engine::Weak<Engine::SpriteRenderer> spriteRenderer;
    Engine::Weak<SpriteResizer> spriteResizer;
    // Turned to face the way the pawn faces.
    std::vector<Engine::Weak<Engine::Transform>> flipPoints;

    float DisplayTime() const { return _displayTime; }
    Draggable2DPawn* Pawn() const { return _parent.Get(); }

    void ShowNotification(Draggable2DPawn* parent, Engine::Sprite* neededSprite, bool rightwardFacing,
                          bool shouldDestroyOnGrab, bool shouldDestroyOnDropped);

protected:
    void OnUpdate() override;

private:
    Engine::Weak<Draggable2DPawn> _parent;
};

} // namespace Veltra
