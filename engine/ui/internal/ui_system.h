#pragma once

// Engine-internal: the per-runtime state of the UI: canvases, raycasters, event systems,
// selectables, running fades, and the drawing order that raycasts and drawing share.

#include "engine/core/runtime.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

#include <vector>

namespace Engine {
class BaseRaycaster;
class Camera;
class Canvas;
class EventSystem;
class Graphic;
class GameObject;
class RectTransform;
class Selectable;
} // namespace Engine

namespace Engine::internal {

// One graphic in drawing order, with what the canvases above it decided.
struct UIDrawEntry {
    Weak<Graphic> graphic;
    Weak<Canvas> canvas;           // the canvas it sorts with
    Weak<BaseRaycaster> raycaster; // the raycaster that hits it, none when no raycaster covers it
    float alpha = 1;               // canvas groups above it
    bool clipped = false;
    Rect clip; // screen pixels, when clipped
    bool overlay = true;
    bool visible = true; // false for a mask that hides its own graphic
    int sortingOrder = 0;
};

class UISystem final : public RuntimeService, public EngineSystem {
public:
    // After the action layer (which the event system reads) at the input stage.
    static constexpr int kOrder = -90;

    UISystem();
    ~UISystem() override;

    static UISystem* Get();
    static UISystem* Find();

    void RunStage(FrameStage stage) override;
    int Order() const override { return kOrder; }

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void AddRaycaster(BaseRaycaster* raycaster);
    void RemoveRaycaster(BaseRaycaster* raycaster);
    void AddSelectable(Selectable* selectable);
    void RemoveSelectable(Selectable* selectable);
    void AddFade(Graphic* graphic);
    void AddEventSystem(EventSystem* eventSystem);
    void RemoveEventSystem(EventSystem* eventSystem);
    EventSystem* CurrentEventSystem() const;

    // Fits the root canvases to the screen or their cameras.
    void FitCanvases();
    // Runs every layout under the canvases.
    void RebuildLayouts();
    // Brings every rectangle under the canvases up to date and rebuilds the drawing order.
    void BuildDrawList();
    const std::vector<UIDrawEntry>& DrawList() const { return _drawList; }
    const std::vector<BaseRaycaster*>& Raycasters() const { return _raycasters; }

private:
    struct Batch {
        Weak<Canvas> canvas;
        Weak<BaseRaycaster> raycaster;
        float alpha = 1;
        bool clipped = false;
        Rect clip;
        bool overlay = true;
        int sortingOrder = 0;
        float distance = 0;
        std::int64_t sequence = 0;
        int discovery = 0; // nested batches after their root's, in hierarchy order
    };
    // Collecting finds the batches (and settles rectangles); emitting lists one batch's graphics.
    void Walk(GameObject* object, Batch context, bool isBatchRoot, bool emit);
    void FindLayoutRoots(GameObject* object);
    void UpdateSelectables();
    void AdvanceFades();

    Runtime* _runtime;
    std::vector<Canvas*> _canvases; // enabled, in the order they were enabled
    std::vector<BaseRaycaster*> _raycasters;
    std::vector<Selectable*> _selectables;
    std::vector<Weak<Selectable>> _selectableScratch;
    std::vector<EventSystem*> _eventSystems;
    std::vector<Weak<Graphic>> _fading;
    std::vector<UIDrawEntry> _drawList;
    std::vector<Weak<Graphic>> _drawnBefore;
    std::vector<Batch> _batches;
    std::vector<Canvas*> _roots;
    std::vector<Weak<RectTransform>> _layoutRoots;
};

// Where a canvas's world space lands on the screen: through its camera, else as screen pixels.
bool CanvasToScreen(const Camera* camera, const Vector3& world, Vector2& screen);
// The screen rectangle around a RectTransform's corners.
bool ScreenBounds(const RectTransform& rect, const Camera* camera, Rect& out);

} // namespace Engine::internal
