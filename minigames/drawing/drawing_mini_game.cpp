/*
 * Turns a held pointer into strokes, each an instance of the brush with its own line renderer.
 * OnUpdate polls the pointer once per frame, and currentLineRenderer is the state between frames:
 * set, the stroke goes on; null, the next held frame inside the area starts a new one. allLines
 * keeps the strokes in order for Undo and ClearAll, which also clear the current stroke when they
 * remove it.
 */
#include "minigames/drawing/drawing_mini_game.h"

#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "minigames/drawing/drawing_buttons.h"
#include "minigames/drawing/ui_line_renderer.h"

#include <string>

using namespace Engine;

Color DrawingMiniGame::GetColorFromString(std::string_view colorString) {
    Color color;
    if (Color::TryParseHtmlString(colorString, color)) return color;
    // Lets content leave out the sign: "ff8000" is tried again as "#ff8000".
    if (Color::TryParseHtmlString("#" + std::string(colorString), color)) return color;
    Debug::LogWarning("Invalid color string: " + std::string(colorString));
    return Color::Black();
}

void DrawingMiniGame::OnEnable() { rectTransform = GetComponent<RectTransform>(); }

void DrawingMiniGame::OnStart() {
    // Goes through the same path as a click, so the icon's colour can replace the brushColor set
    // in the editor. The size button moves only its highlight, and brushSize keeps its value.
    if (initialColorButton) initialColorButton->ButtonWasClicked();
    if (initialSizeButton) initialSizeButton->ButtonWasClicked();
}

bool DrawingMiniGame::PointerInside(Vector2& local) const {
    const RectTransform* area = rectTransform.Get();
    if (!area) return false;
    const Vector3 mouse = Input::MousePosition();
    // The pointer's pixel position is taken as a world point at z 0. The result is written to
    // local even when it lies outside the area, so callers must use it only on true.
    const Vector3 point = area->GetTransform()->InverseTransformPoint(Vector3(mouse.x, mouse.y, 0));
    local = Vector2(point.x, point.y);
    return area->GetRect().Contains(local);
}

void DrawingMiniGame::OnUpdate() {
    Vector2 position;
    if (Input::GetMouseButtonDown(0)) {
        if (PointerInside(position)) StartStroke(position);
        else currentLineRenderer = nullptr;
    } else if (Input::GetMouseButton(0)) {
        if (!PointerInside(position)) currentLineRenderer = nullptr;
        else if (currentLineRenderer) Append(position);
        else StartStroke(position);
    } else {
        currentLineRenderer = nullptr;
    }
}

void DrawingMiniGame::StartStroke(Vector2 position) {
    // Cleared first, so that a failure below leaves no older stroke for later frames to extend.
    currentLineRenderer = nullptr;
    if (!brush || !parent) {
        Debug::LogError("[DrawingMiniGame] no brush or drawing area to draw with");
        return;
    }
    GameObject* stroke = Instantiate(brush.Get(), parent.Get());
    auto* line = stroke ? stroke->GetComponentInChildren<UILineRenderer>(true) : nullptr;
    if (!line) {
        Debug::LogError("[DrawingMiniGame] the brush has no UILineRenderer");
        // Without a renderer the instance could be neither drawn nor undone, so it is removed
        // again.
        if (stroke) Object::Destroy(stroke);
        return;
    }
    line->thickness = brushSize;
    line->SetColor(brushColor);
    // Two points from the start, because OnPopulateMesh builds nothing for fewer.
    line->points = {position, position};
    line->SetAllDirty();
    currentLineRenderer = line;
    allLines.emplace_back(line);
}

void DrawingMiniGame::Append(Vector2 position) {
    // A pointer held still would otherwise add a point every frame. The limit is on the squared
    // distance, so 1e-10 means 0.00001 units. The caller makes sure that there is a current
    // stroke.
    if ((position - lastPos).SqrMagnitude() < 1e-10f) return;
    currentLineRenderer->points.push_back(position);
    currentLineRenderer->SetAllDirty();
    lastPos = position;
}

void DrawingMiniGame::Undo() {
    // Strokes destroyed from elsewhere are no longer there to undo.
    std::erase_if(allLines, [](const Weak<UILineRenderer>& line) { return !line; });
    if (allLines.empty()) return;
    Object::Destroy(allLines.back()->GetGameObject());
    // If the pointer is still held inside the area, the next update then starts a new stroke
    // instead of extending the undone one.
    if (currentLineRenderer.Get() == allLines.back().Get()) currentLineRenderer = nullptr;
    allLines.pop_back();
}

void DrawingMiniGame::ClearAll() {
    for (const auto& line : allLines)
        if (line) Object::Destroy(line->GetGameObject());
    allLines.clear();
    currentLineRenderer = nullptr;
}
