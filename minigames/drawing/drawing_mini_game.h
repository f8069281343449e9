#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ObjectTemplate;
class RectTransform;
class Transform;
} // namespace Engine

class DrawingBrushSizeButton;
class DrawingColorButton;
class UILineRenderer;

// The drawing game: a stroke follows the primary pointer (left mouse button or first finger)
// while it is held inside the drawing area; leaving the area ends the stroke and coming back
// with the pointer still held starts another. Strokes stay until undone or cleared, also
// while the popup is closed.
class DrawingMiniGame : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Engine::Transform> parent;          // strokes are made under it
    Engine::Weak<Engine::ObjectTemplate> brush;      // a stroke: carries a UILineRenderer
    Engine::Weak<DrawingColorButton> initialColorButton;
    Engine::Weak<DrawingBrushSizeButton> initialSizeButton;
    float brushSize = 10;                            // thickness of new strokes, reference pixels
    Engine::Color brushColor{1, 0, 0, 1};

    // In drawing order.
    std::vector<Engine::Weak<UILineRenderer>> allLines;
    Engine::Weak<UILineRenderer> currentLineRenderer;
    Engine::Vector2 lastPos;
    // This object's rectangle, looked up each time the game is enabled.
    Engine::Weak<Engine::RectTransform> rectTransform;

    // Bound to the popup's buttons; each changes only the strokes to come.
    void Undo();
    void ClearAll();
    void SetBrushSize(float size) { brushSize = size; }
    void SetColor(Engine::Color color) { brushColor = color; }
    void SetColor(std::string_view color) { brushColor = GetColorFromString(color); }

    // An HTML colour ("#rrggbb", a colour name), else the same with "#" before it; else logs a
    // warning and gives opaque black.
    static Engine::Color GetColorFromString(std::string_view colorString);

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void StartStroke(Engine::Vector2 position);
    void Append(Engine::Vector2 position);
    // The pointer in the area's local space; false when outside it or without an area.
    bool PointerInside(Engine::Vector2& local) const;
};
