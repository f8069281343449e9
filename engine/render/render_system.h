#pragma once

// Engine-internal: the per-runtime state behind cameras, renderers, the screen and the displays.

#include "engine/core/runtime.h"
#include "engine/math/bounds.h"
#include "engine/math/rect.h"
#include "engine/render/screen.h"
#include "engine/render/sorting_layer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Camera;
class RenderPass;
class Renderer;
class SpriteMask;
struct DrawItem;
} // namespace Engine

namespace Engine::internal {

class RenderSystem final : public RuntimeService, public EngineSystem {
public:
    // Visibility is settled at the draw stage, before the window draws.
    static constexpr int kOrder = 100;

    RenderSystem();
    ~RenderSystem() override;

    static RenderSystem* Get();
    static RenderSystem* Find();

    void RunStage(FrameStage stage) override;
    int Order() const override { return kOrder; }

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    void AddRenderer(Renderer* renderer);
    void RemoveRenderer(Renderer* renderer);
    void AddMask(SpriteMask* mask);
    void RemoveMask(SpriteMask* mask);

    // Renderers `camera` sees, in drawing order.
    void Collect(const Camera& camera, std::vector<Renderer*>& out);
    // The cameras showing on `display` (not those drawing into a texture), in drawing order.
    void CollectCameras(int display, std::vector<Camera*>& out) const;
    // The cameras drawing into a texture, in drawing order.
    void CollectTextureCameras(std::vector<Camera*>& out) const;
    void BuildDrawList(int display, std::vector<DrawItem>& out);
    // Whether `camera` sees a box of an object on `layer`.
    static bool Sees(const Camera& camera, const Bounds& bounds, int layer);
    // Whether an enabled camera sees the renderer now.
    bool Seen(const Renderer& renderer) const;
    // False when the last draw stage, in a run that draws nothing, left the renderers' flags be.
    bool VisibilityCurrent() const { return _visibilityCurrent; }

    // The screen
    int screenWidth = 1280;
    int screenHeight = 720;
    float dpi = 96.0f;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    Rect safeArea;
    bool safeAreaSet = false;

    // Displays after the screen: whether each is active.
    int connectedDisplays = 1;
    std::vector<bool> displayActive;

    std::vector<SortingLayer> layers;
    int nextLayerId = 1;
    int sortingGroups = 0;

    // In creation order.
    std::vector<Camera*> cameras;
    std::vector<SpriteMask*> masks;

    // Run for every camera drawn, in the order added.
    std::vector<std::unique_ptr<RenderPass>> passes;
    int passesRunning = 0;

    // Whether `a` is drawn after `b` by `camera`, so that it shows in front of it; the order the
    // draw list uses, whether or not either is seen or drawn this frame.
    bool DrawnAfter(const Camera& camera, const Renderer& a, const Renderer& b) const;

private:
    struct SortEntry {
        int unitLayer, unitOrder;
        float unitDistance;
        std::int64_t unitId;
        int layer, order;
        float distance;
        std::int64_t creation;
        Renderer* renderer;
    };
    void UpdateVisibility();
    SortEntry EntryOf(const Renderer& renderer, const Vector3& eyePosition, const Vector3& forward) const;
    static bool DrawsBefore(const SortEntry& a, const SortEntry& b);

    Runtime* _runtime;
    std::vector<Renderer*> _renderers; // enabled ones, in no particular order
    std::vector<SortEntry> _entries;
    std::vector<Camera*> _cameraScratch;
    std::vector<Renderer*> _rendererScratch;
    bool _visibilityCurrent = true;
};

} // namespace Engine::internal
