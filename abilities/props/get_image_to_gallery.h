#pragma once

// Holds a picture for the gallery; it has no behaviour of its own.

#include "engine/core/component.h"

namespace Engine {
class Sprite;
class Texture2D;
} // namespace Engine

namespace Veltra::Abilities {

class GetImageToGallery : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Engine::Sprite> sprite;
    Engine::Weak<Engine::Texture2D> texture;
};

} // namespace Veltra::Abilities
