/*
 * Moves the object up from wherever it stands at start, slowing towards the end, and destroys it
 * when the tween completes.
 */
#include "actors/presentation/harvest_notification.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace Veltra {

void HarvestNotification::OnStart() {
    Engine::Transform* transform = GetTransform();
    const Engine::Vector3 to = transform->Position() + Engine::Vector3{0, _targetHeight, 0};
    // Held weakly because the object may be destroyed elsewhere before the tween completes.
    Engine::Weak<Engine::GameObject> object = GetGameObject();
    Engine::Tween::Move(transform, to, _displayTime)
        .SetEase(Engine::Ease::OutQuad)
        .OnComplete([object] {
            if (object) Engine::Object::Destroy(object.Get());
        });
}

} // namespace Veltra
