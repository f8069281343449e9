#pragma once

#include "engine/async/routine.h"
#include "engine/core/component.h"

namespace Engine {
class Sprite;
class SpriteRenderer;
} // namespace Engine

namespace Veltra::UI {

// A short pulse each time the renderer shows another sprite: 0.1 s later the element grows to
// `pulseScale` times the scale it has then and shrinks back, half of `pulseDuration` each way.
// A change during a pulse starts another from the scale reached.
class ImagePulseOnSpriteChange : public Engine::Component {
public:
    // Set in the editor; its own renderer when none.
    Engine::Weak<Engine::SpriteRenderer> image;
    float pulseScale = 1.2f;
    // Seconds of the whole pulse, up and back.
    float pulseDuration = 0.5f;
    Engine::Weak<Engine::Sprite> lastSprite;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    static Engine::Routine Pulse(Engine::Weak<ImagePulseOnSpriteChange> self);
};

} // namespace Veltra::UI
