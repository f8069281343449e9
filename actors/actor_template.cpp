/*
 * Hands out the kind's preview sprite; when none is set it logs a warning naming the kind and
 * returns null.
 */
#include "actors/actor_template.h"

#include "engine/core/log.h"
#include "engine/render/sprite.h"

namespace Veltra {

Engine::Sprite* ActorTemplate::PreviewSprite() const {
    Engine::Sprite* sprite = previewSprite.Get();
    if (!sprite)
        Engine::Debug::LogWarning(
            "[ActorTemplate] Preview sprite was requested, but it's not set for this ActorTemplate: " + displayName);
    return sprite;
}

} // namespace Veltra
