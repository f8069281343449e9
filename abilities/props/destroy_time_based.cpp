/*
 * Counts lifeTime down by game time each frame and destroys the whole game object once it drops
 * below zero.
 */
#include "abilities/props/destroy_time_based.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace Veltra::Abilities {

void DestroyTimeBased::OnUpdate() {
    lifeTime -= Engine::Time::DeltaTime();
    if (lifeTime < 0) Engine::Object::Destroy(GetGameObject());
}

} // namespace Veltra::Abilities
