#include "engine/render/screen_capture.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/screen_frames.h"
#include "engine/render/texture_2d.h"

namespace Engine {

bool ScreenCapture::CaptureScreenshot(std::string_view path) {
    std::vector<std::uint8_t> png;
    if (!CaptureScreenshotPng(png)) {
        Debug::LogError(format("[ScreenCapture] no picture to write to '{}'", path));
        return false;
    }
    return FrameDrawer::WritePng(path, png);
}

bool ScreenCapture::CaptureScreenshotPng(std::vector<std::uint8_t>& png) {
    png.clear();
    const int width = Screen::Width(), height = Screen::Height();
    if (width <= 0 || height <= 0) {
        Debug::LogError(format("[ScreenCapture] the screen is {} x {}: there is no picture", width, height));
        return false;
    }
    // Drawing the scene again gives the last frame: nothing changes between a frame's drawing and the next frame.
    FrameDrawer drawer(width, height);
    if (!drawer.IsValid()) return false;
    drawer.Draw();
    // In-world screens show what the passes copied at the frame before: a one-off picture draws
    // that frame first.
    if (const internal::RenderSystem* system = internal::RenderSystem::Find(); system && !system->passes.empty()) drawer.Draw();
    return drawer.EncodePng(png);
}

Texture2D* ScreenCapture::CaptureScreenshotAsTexture() {
    if (!Runtime::TryCurrent()) {
        Debug::LogError("[ScreenCapture] there is no screen without an engine runtime");
        return nullptr;
    }
    int width = 0, height = 0;
    const std::vector<Color32>* pixels = internal::ScreenFrames::Get().Current(width, height);
    if (!pixels) return nullptr;
    auto* texture = Assets::Create<Texture2D>("Screenshot", width, height);
    texture->SetPixels(*pixels);
    return texture;
}

} // namespace Engine
