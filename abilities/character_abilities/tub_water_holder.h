#pragma once

// Turns "this sprite is fully visible" (seen by a camera, alpha at least the threshold) into two
// events, fired only when the answer changes.

#include "engine/core/callback_list.h"
#include "engine/core/component.h"

namespace Engine {
class SpriteRenderer;
}

class TubWaterHolder : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Engine::SpriteRenderer> spriteRenderer;
    Engine::CallbackList<> onBecameFullyVisible;
    Engine::CallbackList<> onStoppedBeingFullyVisible;
    float visibilityAlphaThreshold = 0.95f;

    bool isFullyVisible = false;

protected:
    void OnUpdate() override;
};
