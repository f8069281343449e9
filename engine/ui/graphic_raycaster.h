#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_data.h"

#include <vector>

namespace Engine {

class Camera;
class Canvas;

// Finds what a pointer is over for the event system. Every enabled raycaster takes part in
// EventSystem::RaycastAll.
class BaseRaycaster : public Component {
public:
    // Appends its hits for the pointer's position.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    // The camera its screen points go through; none for overlay canvases.
    virtual Camera* EventCamera() const = 0;
    // Between raycasters, higher priorities come first.
    virtual int SortOrderPriority() const;
    virtual int RenderOrderPriority() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Hits the graphics of its canvas (and of canvases nested in it that have no raycaster of
// their own) that are raycast targets, topmost first, honouring masks and canvas groups.
class GraphicRaycaster : public BaseRaycaster {
public:
    // Graphics seen from behind are not hit (camera and world canvases).
    bool IgnoreReversedGraphics() const { return _ignoreReversedGraphics; }
    void SetIgnoreReversedGraphics(bool ignore) { _ignoreReversedGraphics = ignore; }

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* EventCamera() const override;
    int SortOrderPriority() const override;
    int RenderOrderPriority() const override;

    Canvas* GetCanvas() const;

protected:
    void OnCreate() override;

private:
    bool _ignoreReversedGraphics = true;
};

} // namespace Engine
