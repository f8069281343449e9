#include "actors/presentation/needs_notification.h"

#include "actors/draggable_2d_pawn.h"
#include "actors/drag/hoistel.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"

namespace Veltra {

void NeedsNotification::ShowNotification(Draggable2DPawn* parent, Engine::Sprite* neededSprite, bool rightwardFacing,
                                         bool shouldDestroyOnGrab, bool shouldDestroyOnDropped) {
    destroyOnGrab = shouldDestroyOnGrab;
    destroyOnDropped = shouldDestroyOnDropped;
    if (Engine::SpriteRenderer* renderer = spriteRenderer.Get()) renderer->SetSprite(neededSprite);
    for (const auto& point : flipPoints)
        if (Engine::Transform* flip = point.Get()) {
            Engine::Vector3 scale = flip->LocalScale();
            scale.x = rightwardFacing ? 1.0f : -1.0f;
            flip->SetLocalScale(scale);
        }
    _pawn = parent;
    Engine::Object::Destroy(GetGameObject(), _displayTime);
}

void NeedsNotification::OnUpdate() {
    Draggable2DPawn* pawn = _pawn.Get();
    const Studio::Brackwell::Hoistel::Components::Hoistel* draggable = pawn ? pawn->Draggable() : nullptr;
    if (!draggable) return;
    const bool grabbed = draggable->Grabbed();
    if ((destroyOnGrab && grabbed) || (destroyOnDropped && !grabbed)) Engine::Object::Destroy(GetGameObject());
}

} // namespace Veltra
