/*
 * Empties the caller's list and lets the render system fill it, so without a render system the
 * result is empty rather than stale.
 */
#include "engine/render/draw_list.h"

#include "engine/render/render_system.h"

namespace Engine {

void DrawList::Build(std::vector<DrawItem>& items, int display) {
    items.clear();
    if (auto* system = internal::RenderSystem::Find()) system->BuildDrawList(display, items);
}

void DrawList::ForCamera(const Camera& camera, std::vector<Renderer*>& renderers) {
    renderers.clear();
    if (auto* system = internal::RenderSystem::Find()) system->Collect(camera, renderers);
}

} // namespace Engine
