#pragma once

#include "engine/core/component.h"

#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
} // namespace Engine

class DrawingMiniGame;

// A brush-size button: its click moves the highlight to it (the size itself is bound to
// `DrawingMiniGame::SetBrushSize` in content).
class DrawingBrushSizeButton : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Engine::GameObject> highlight;
    // The button on the same object, found at creation.
    Engine::Weak<Engine::Button> button;

    // The live size buttons of this engine run.
    static const std::vector<Engine::Weak<DrawingBrushSizeButton>>& BrushButtons();
    void ButtonWasClicked();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::uint64_t _clickToken = 0;
};

// A colour button: its click moves the highlight to it and gives its icon's colour to the
// game's brush and to the pictures on the size buttons.
class DrawingColorButton : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Engine::Image> iconImage;
    Engine::Weak<Engine::GameObject> highlight;
    Engine::Weak<DrawingMiniGame> drawingMiniGame;
    std::vector<Engine::Weak<Engine::Image>> BrushSizeIcons;
    // Found at creation.
    Engine::Weak<Engine::Button> button;

    static const std::vector<Engine::Weak<DrawingColorButton>>& ColorButtons();
    void ButtonWasClicked();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::uint64_t _clickToken = 0;
};
