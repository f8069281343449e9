#pragma once

// The renderer's screen copy: after each camera has drawn its objects, transparent ones
// included, its picture is copied into the main camera's screen texture, which materials in the
// world (television screens) show. Every camera drawn overwrites it, so the last one of the
// frame wins. Nothing is copied while no main camera has made that texture.
//
//     CopyToRenderTexture::AddToRenderer();   // once at start-up; again does nothing

#include "engine/render/render_pass.h"

#include <memory>

namespace Veltra {

class CopyToRenderTexture final : public Engine::RenderPass {
public:
    // Adds the copy to this run's renderer unless it has it already; the copy of this run, or
    // none outside a runtime.
    static CopyToRenderTexture* AddToRenderer();

    void Execute(const Engine::Camera& camera, Engine::CameraColorTarget& target) override;

private:
    // Aimed at the screen texture of the run, made once that texture exists.
    std::unique_ptr<Engine::CopyToTexturePass> _pass;
};

} // namespace Veltra
