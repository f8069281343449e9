/*
 * Fills in a bubble and removes it by timer or by a change in its actor's grab state.
 * ShowNotification stores the removal rules and schedules the timed destroy, and OnUpdate then
 * compares the grab state with that of the update before. Without a parent that has a drag
 * component, only the timer is left to end it.
 */
#include "actors/presentation/needs_notification.h"

#include "actors/base_2d_actor.h"
#include "actors/drag/hoistel.h"
#include "core/render/sprite_resizer.h"
#include "engine/render/sprite_renderer.h"

namespace Veltra {

void NeedsNotification::ShowNotification(Base2DActor* parent, Engine::Sprite* neededSprite, bool rightwardFacing,
                                         bool shouldDestroyOnGrab, bool shouldDestroyOnDropped) {
    destroyOnGrab = shouldDestroyOnGrab;
    destroyOnDropped = shouldDestroyOnDropped;
    if (Engine::SpriteRenderer* renderer = spriteRenderer.Get()) {
        renderer->SetSprite(neededSprite);
        if (SpriteResizer* resizer = spriteResizerTool.Get()) resizer->ResizeSprite(renderer);
    }
    for (const auto& point : _flipPoints)
        if (Engine::Transform* flip = point.Get()) {
            Engine::Vector3 scale = flip->LocalScale();
            // Writes exactly 1 or -1, so a flip point's own width is not kept, unlike in
            // Facing::Orientate.
            scale.x = rightwardFacing ? 1.0f : -1.0f;
            flip->SetLocalScale(scale);
        }
    _parentPawn = parent;
    const auto* draggable = parent ? parent->Draggable() : nullptr;
    // Seeded from the present state, so a bubble shown during a carry can see the release as a
    // drop even in its first update.
    _wasGrabbed = draggable && draggable->Grabbed();
    Engine::Object::Destroy(GetGameObject(), _displayTime);
}

void NeedsNotification::OnUpdate() {
    Base2DActor* parent = _parentPawn.Get();
    auto* draggable = parent ? parent->Draggable() : nullptr;
    if (!draggable) return;
    const bool grabbed = draggable->Grabbed();
    // A bubble shown while its actor stands still stays until the actor is carried and let go.
    const bool dropped = _wasGrabbed && !grabbed;
    _wasGrabbed = grabbed;
    if ((destroyOnGrab && grabbed) || (destroyOnDropped && dropped)) {
        // With the parent cleared, any further update returns early instead of asking for the
        // destroy again.
        _parentPawn = nullptr;
        Engine::Object::Destroy(GetGameObject());
    }
}

} // namespace Veltra
