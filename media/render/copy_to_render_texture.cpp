#include "media/render/copy_to_render_texture.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "flow/camera/main_camera.h"

namespace Veltra {

void CopyToRenderTexture::OnCreate() {
    Engine::GameObject* holder = Engine::GameObject::Create("CopyToRenderTexture", GetTransform());
    _copy = holder->AddComponent<Engine::Camera>();
    _copy->SetEnabled(false);
}

void CopyToRenderTexture::OnEnable() { OnLateUpdate(); }

void CopyToRenderTexture::OnDisable() {
    if (Engine::Camera* copy = _copy.Get()) copy->SetEnabled(false);
}

void CopyToRenderTexture::OnLateUpdate() {
    Engine::Camera* copy = _copy.Get();
    if (!copy) return;
    const Engine::Camera* source = GetComponent<Engine::Camera>();
    Engine::RenderTexture* target = MainCamera::ScreenTexture();
    const bool copying = source && source->IsActiveAndEnabled() && target;
    if (copying) {
        // Late, so that this frame's camera moves are in the copy.
        copy->CopyFrom(*source);
        copy->SetTargetTexture(target);
    }
    copy->SetEnabled(copying);
}

} // namespace Veltra
