/*
 * Sets the object's world x once per enable from the main camera's orthographic width: size 5 at
 * aspect 2 is 20 units wide, so ratio 0.75 gives x 5.
 */
#include "abilities/props/background_move_for_ratio.h"

#include "engine/core/transform.h"
#include "engine/render/camera.h"

using namespace Engine;

namespace Veltra::Abilities {

void BackgroundMoveForRatio::OnEnable() {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const float visibleWidth = 2 * camera->OrthographicSize() * camera->Aspect();
    Vector3 at = GetTransform()->Position();
    at.x = (screenRatio - 0.5f) * visibleWidth;
    GetTransform()->SetPosition(at);
}

} // namespace Veltra::Abilities
