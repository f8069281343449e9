/*
 * Turns the attacher's own position into a screen point and offers the object to the target drag
 * component there.
 */
#include "actors/draggable_2d_object_attacher.h"

#include "actors/drag/hoistel_config.h"
#include "engine/render/camera.h"

namespace Veltra {

void Draggable2DObjectAttacher::OnAreaLoaded(Engine::Object* /*source*/) {
    Hoistel* draggable = _draggable.Get();
    Hoistel* target = _targetDraggable.Get();
    if (!IsActiveAndEnabled() || !draggable || !target) return;
    Engine::Vector3 point = GetTransform()->Position();
    // Without a config or a camera the world position is passed on as it is.
    if (const auto* config = draggable->Config())
        if (const Engine::Camera* camera = config->Camera()) point = camera->WorldToScreenPoint(point);
    target->TryPlace({point.x, point.y, 0}, draggable, false);
}

} // namespace Veltra
