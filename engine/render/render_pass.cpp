/*
 * Adds passes to the render system's list, which owns them, removes them again, and provides a
 * pass that copies a camera's target into a texture.
 */
#include "engine/render/render_pass.h"

#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"

#include <algorithm>

namespace Engine {

CopyToTexturePass::CopyToTexturePass(RenderTexture* destination) : _destination(destination) {}

RenderTexture* CopyToTexturePass::Destination() const { return _destination.Get(); }

void CopyToTexturePass::Execute(const Camera& /*camera*/, CameraColorTarget& target) {
    RenderTexture* destination = _destination.Get();
    if (!destination || destination->Width() <= 0 || destination->Height() <= 0) return;
    target.Blit(*destination);
}

RenderPass* RenderPipeline::AddPass(std::unique_ptr<RenderPass> pass) {
    internal::RenderSystem* system = internal::RenderSystem::Get();
    if (!system || !pass) {
        // The pass was handed over by value, so on failure it is destroyed and the caller has
        // nothing left to free.
        Debug::LogError(pass ? "[RenderPipeline] there is no renderer to add a pass to without an engine runtime"
                             : "[RenderPipeline] no pass to add");
        return nullptr;
    }
    system->passes.push_back(std::move(pass));
    return system->passes.back().get();
}

void RenderPipeline::RemovePass(RenderPass* pass) {
    internal::RenderSystem* system = internal::RenderSystem::Find();
    if (!system || !pass) return;
    // Erasing would shift the list and destroy a pass in the middle of a run, perhaps the very one
    // executing.
    if (system->passesRunning > 0) {
        Debug::LogError("[RenderPipeline] a pass cannot be removed while the passes run");
        return;
    }
    std::erase_if(system->passes, [pass](const std::unique_ptr<RenderPass>& held) { return held.get() == pass; });
}

} // namespace Engine
