/*
 * Holds one picture of the screen at a time, with its rows from the bottom up. PutDrawn copies
 * what the window drew and stamps it with the frame number; Current returns that copy while the
 * stamp matches the present frame, and otherwise draws the scene off-screen at the screen's size.
 * A request is also just a frame number, so it lapses by itself once the frame count moves on.
 */
#include "engine/render/screen_frames.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/screen.h"

#include <cstring>

namespace Engine::internal {

ScreenFrames::ScreenFrames() = default;

ScreenFrames::~ScreenFrames() = default;

ScreenFrames& ScreenFrames::Get() { return Runtime::Service<ScreenFrames>(); }

ScreenFrames* ScreenFrames::Find() { return Runtime::TryService<ScreenFrames>(); }

void ScreenFrames::Request() { _requestedFrame = Time::FrameCount(); }

bool ScreenFrames::IsRequested() const { return _requestedFrame == Time::FrameCount(); }

void ScreenFrames::PutDrawn(const std::uint8_t* rgba, int width, int height, int pitch) {
    // Rows may be padded, so the pitch may exceed width * 4 but not fall below it. Refused input
    // leaves the earlier picture and its stamp as they were.
    if (!rgba || width <= 0 || height <= 0 || pitch < width * 4) return;
    _pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Turns the rows over: with a height of 3, row 0 is copied from source row 2.
    for (int row = 0; row < height; ++row)
        std::memcpy(&_pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width)],
                    rgba + static_cast<std::ptrdiff_t>(height - 1 - row) * pitch, static_cast<std::size_t>(width) * 4);
    _width = width;
    _height = height;
    _drawnFrame = Time::FrameCount();
}

const std::vector<Color32>* ScreenFrames::Current(int& width, int& height) {
    if (_drawnFrame != Time::FrameCount()) {
        const int screenWidth = Screen::Width(), screenHeight = Screen::Height();
        if (screenWidth <= 0 || screenHeight <= 0) {
            Debug::LogError(format("[ScreenCapture] the screen is {} x {}: there is no picture", screenWidth, screenHeight));
            return nullptr;
        }
        // The drawer is kept between calls and rebuilt only when the screen's size has changed.
        if (!_drawer || _drawer->Width() != screenWidth || _drawer->Height() != screenHeight)
            _drawer = std::make_unique<FrameDrawer>(screenWidth, screenHeight);
        if (!_drawer->IsValid()) return nullptr;
        // Drawing the scene again gives this frame: nothing changes between its drawing and the next frame.
        _drawer->Draw();
        _drawer->ReadPixels(_pixels);
        _width = screenWidth;
        _height = screenHeight;
    }
    width = _width;
    height = _height;
    // Points at the shared buffer, which the next PutDrawn or off-screen draw overwrites.
    return &_pixels;
}

} // namespace Engine::internal
