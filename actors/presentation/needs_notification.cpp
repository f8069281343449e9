#include "actors/presentation/needs_notification.h"

#include "actors/draggable_2d_pawn.h"
#include "actors/drag/hoistel.h"
#include "core/render/sprite_resizer.h"
#include "engine/render/sprite_renderer.h"

namespace Veltra {

void NeedsNotification::ShowNotification(Draggable2DPawn* parent, Engine::Sprite* neededSprite, bool rightwardFacing,
                                         bool shouldDestroyOnGrab, bool shouldDestroyOnDropped) {
    destroyOnGrab = shouldDestroyOnGrab;
    destroyOnDropped = shouldDestroyOnDropped;
    if (Engine::SpriteRenderer* renderer = spriteRenderer.Get()) {
        renderer->SetSprite(neededSprite);
        if (SpriteResizer* resizer = spriteResizer.Get()) resizer->ResizeSprite(renderer);
    }
    for (const auto& point : flipPoints)
        if (Engine::Transform* flip = point.Get()) {
            Engine::Vector3 scale = flip->LocalScale();
            scale.x = rightwardFacing ? 1.0f : -1.0f;
            flip->SetLocalScale(scale);
        }
    _parent = parent;
    Engine::Object::Destroy(GetGameObject(), _displayTime);
}

void NeedsNotification::OnUpdate() {
    Draggable2DPawn* pawn = _parent.Get();
    const auto* draggable = pawn ? pawn->Draggable() : nullptr;
    if (!draggable) return;
    if ((destroyOnGrab && draggable->Grabbed()) || (destroyOnDropped && !draggable->Grabbed()))
        Engine::Object::Destroy(GetGameObject());
}

} // namespace Veltra
