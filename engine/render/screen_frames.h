#pragma once

// Engine-internal: the picture of the frame the screen shows, for recorders and screen captures.

#include "engine/core/runtime.h"
#include "engine/math/color.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class FrameDrawer;
}

namespace Engine::internal {

// What the window drew this frame or, with no window drawing, the scene drawn off-screen at the
// screen's size. The window reads a frame back only when someone asked for it before drawing.
class ScreenFrames final : public RuntimeService {
public:
    ScreenFrames();
    ~ScreenFrames() override;

    static ScreenFrames& Get();
    static ScreenFrames* Find();

    // Asks the window to keep the frame it is about to draw (call before the draw stage).
    void Request();
    bool IsRequested() const;

    // The window: the frame it has just drawn, rows from the top as the display gives them.
    void PutDrawn(const std::uint8_t* rgba, int width, int height, int pitch);

    // This frame's picture, rows from the bottom up; none (and an error) when the screen has no pixels.
    const std::vector<Color32>* Current(int& width, int& height);

private:
    std::int64_t _requestedFrame = -1;
    std::int64_t _drawnFrame = -1;
    int _width = 0, _height = 0;
    std::vector<Color32> _pixels;
    std::unique_ptr<FrameDrawer> _drawer;
};

} // namespace Engine::internal
