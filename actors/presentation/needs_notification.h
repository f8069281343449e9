#pragma once

#include "engine/core/component.h"

#include <vector>

namespace Engine {
class Sprite;
class SpriteRenderer;
} // namespace Engine

namespace Veltra {

class Base2DActor;
class SpriteResizer;

// The bubble over an actor that shows what it needs, for a while or until the actor is picked
// up, or (for one shown while it is carried) put down.
class NeedsNotification : public Engine::Component {
public:
    // Seconds of game time the bubble stays.
    float _displayTime = 3;
    bool destroyOnGrab = true;
    bool destroyOnDropped = false;
    Engine::Weak<Engine::SpriteRenderer> spriteRenderer;
    Engine::Weak<SpriteResizer> spriteResizerTool;
    // Turned to face the side the bubble points to.
    std::vector<Engine::Weak<Engine::Transform>> _flipPoints;

    float DisplayTime() const { return _displayTime; }
    Base2DActor* ParentPawn() const { return _parentPawn.Get(); }
    void SetParentPawn(Base2DActor* parent) { _parentPawn = parent; }

    void ShowNotification(Base2DActor* parent, Engine::Sprite* neededSprite, bool rightwardFacing,
                          bool shouldDestroyOnGrab, bool shouldDestroyOnDropped);

protected:
    void OnUpdate() override;

private:
    Engine::Weak<Base2DActor> _parentPawn;
    // The parent was carried at the last update: a drop is a change from carried to not.
    bool _wasGrabbed = false;
};

} // namespace Veltra
