/*
 * Sets a canvas's local scale from its rectangle so that the chosen side measures worldSize. It
 * leaves the transform alone outside the editor and for canvases that are not in world space.
 */
#include "core/ui/world_canvas_sizer.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Veltra {

void WorldCanvasSizer::OnValidate() {
    if (!Engine::Runtime::Current().Settings().editor) return;
    const Engine::Canvas* canvas = GetComponent<Engine::Canvas>();
    if (!canvas || canvas->GetRenderMode() != Engine::RenderMode::WorldSpace) return;
    const Engine::RectTransform* rect = canvas->GetRectTransform();
    if (!rect) return;
    const float side = sizeDimension == SizeDimension::Horizontal ? rect->GetRect().width : rect->GetRect().height;
    // Written as a negation so that a NaN side is refused along with zero and negative ones.
    if (!(side > 0)) {
        Engine::Debug::LogWarning("[WorldCanvasSizer] the canvas " + GetGameObject()->GetName() + " has no size to scale");
        return;
    }
    // A worldSize of 2 over a width of 800 gives 0.0025.
    const float scale = worldSize / side;
    Engine::Transform* transform = GetTransform();
    const Engine::Vector3 current = transform->LocalScale();
    if (current.x != scale || current.y != scale) transform->SetLocalScale({scale, scale, scale});
}

} // namespace Veltra
