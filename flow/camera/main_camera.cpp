/*
 * Registers a camera with its collection on creation and withdraws it on destruction, so lookups
 * through the collection don't meet a destroyed one. The texture state is one runtime service
 * shared between cameras: creating a camera fills it if it is empty, and ScreenTexture() only
 * reads it.
 */
#include "flow/camera/main_camera.h"

#include "engine/assets/asset.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "flow/camera/main_camera_collection.h"

namespace Veltra {

namespace {

struct ScreenTextureState : Engine::RuntimeService {
    Engine::Weak<Engine::RenderTexture> texture;
};

} // namespace

Engine::Transform* MainCamera::CachedTransform() {
    // Looked up on first use, and again whenever the weak reference has become empty.
    if (!_cachedTransform) _cachedTransform = GetTransform();
    return _cachedTransform.Get();
}

void MainCamera::AllocateScreenTexture() {
    auto& state = Engine::Runtime::Service<ScreenTextureState>();
    if (state.texture) return;
    auto* texture = Engine::Assets::Create<Engine::RenderTexture>("ScreenTexture", Engine::Screen::Width(),
                                                                  Engine::Screen::Height(), 32);
    texture->Create();
    state.texture = texture;
}

Engine::RenderTexture* MainCamera::ScreenTexture() {
    auto* state = Engine::Runtime::TryService<ScreenTextureState>();
    // Null both when the state is missing and when its texture is gone.
    return state ? state->texture.Get() : nullptr;
}

void MainCamera::OnCreate() {
    _camera = GetComponent<Engine::Camera>();
    if (MainCameraCollection* cameras = _mainCameras.Get()) cameras->Add(this);
    AllocateScreenTexture();
}

void MainCamera::OnDestroy() {
    if (MainCameraCollection* cameras = _mainCameras.Get()) cameras->Remove(this);
}

} // namespace Veltra
