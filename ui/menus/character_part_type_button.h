#pragma once

// One tab of the character creator (Head, Body, Legs): its icon shows whether it is open.

#include "engine/core/component.h"
#include "engine/math/color.h"

#include <vector>

namespace Engine {
class Graphic;
class Image;
class Sprite;
} // namespace Engine

namespace Veltra::UI {

class CharacterPartTypeButton : public Engine::Component {
public:
    // Set in the editor.
    std::vector<Engine::Weak<Engine::Graphic>> graphics;
    Engine::Weak<Engine::Image> image;
    Engine::Weak<Engine::Sprite> selectedSprite;
    Engine::Weak<Engine::Sprite> unselectedSprite;

    // Tints every graphic of `graphics`.
    void UpdateColor(const Engine::Color& color);
    void SetSelectedIcon();
    void SetUnselectedIcon();
};

} // namespace Veltra::UI
