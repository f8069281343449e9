/*
 * Registers one copying pass per runtime and, on each Execute, copies the given camera's colour
 * target into the main camera's screen texture. A runtime service remembers the added pass, so
 * later calls return the same one.
 */
#include "media/render/copy_to_render_texture.h"

#include "engine/core/runtime.h"
#include "engine/render/render_texture.h"
#include "flow/camera/main_camera.h"

namespace Veltra {

namespace {

struct AddedCopy : Engine::RuntimeService {
    CopyToRenderTexture* pass = nullptr;
};

} // namespace

CopyToRenderTexture* CopyToRenderTexture::AddToRenderer() {
    if (!Engine::Runtime::TryCurrent()) return nullptr;
    auto& added = Engine::Runtime::Service<AddedCopy>();
    if (!added.pass)
        added.pass = static_cast<CopyToRenderTexture*>(Engine::RenderPipeline::AddPass(std::make_unique<CopyToRenderTexture>()));
    return added.pass;
}

void CopyToRenderTexture::Execute(const Engine::Camera& camera, Engine::CameraColorTarget& target) {
    Engine::RenderTexture* screen = MainCamera::ScreenTexture();
    if (!screen) return;
    // The inner pass is tied to the texture it was built with, so a different screen texture needs
    // a new one.
    if (!_pass || _pass->Destination() != screen) _pass = std::make_unique<Engine::CopyToTexturePass>(screen);
    _pass->Execute(camera, target);
}

} // namespace Veltra
