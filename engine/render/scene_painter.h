#pragma once

// Engine-internal: draws the current runtime's screen cameras with an SDL renderer. Included
// only by the engine's render and window sources; game code never sees it.

#include <memory>

struct SDL_Renderer;

namespace Engine::internal {

class ScenePainter {
public:
    explicit ScenePainter(SDL_Renderer* renderer);
    ~ScenePainter();
    ScenePainter(const ScenePainter&) = delete;
    ScenePainter& operator=(const ScenePainter&) = delete;

    // Draws display 0 over the whole `width` x `height` target; the screen's pixels are
    // stretched onto it. Sprites show their pictures where they have pixels, else plain colour.
    void Paint(int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// Draws over what the cameras drew (the UI), into the same target; each painter makes its own
// through the factory that the overlay's folder sets.
class OverlayPainter {
public:
    virtual ~OverlayPainter() = default;
    virtual void Paint(SDL_Renderer* renderer, int width, int height) = 0;
};
using OverlayPainterFactory = std::unique_ptr<OverlayPainter> (*)();
void SetOverlayPainterFactory(OverlayPainterFactory factory);

} // namespace Engine::internal
