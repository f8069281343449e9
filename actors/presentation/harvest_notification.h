#pragma once

#include "engine/core/component.h"

namespace Engine {
class SpriteRenderer;
class Text;
} // namespace Engine

namespace Veltra {

// The marker that floats up from a harvested or planted field with a picture and a count; its
// creator fills both. It rises `_targetHeight` over `_displayTime` seconds and then goes.
class HarvestNotification : public Engine::Component {
public:
    // Set in the template.
    Engine::Weak<Engine::SpriteRenderer> _spriteRenderer;
    Engine::Weak<Engine::Text> _countText;
    float _displayTime = 3;
    float _targetHeight = 1;

    Engine::SpriteRenderer* SpriteRenderer() const { return _spriteRenderer.Get(); }
    Engine::Text* CountText() const { return _countText.Get(); }

protected:
    void OnStart() override;
};

} // namespace Veltra
