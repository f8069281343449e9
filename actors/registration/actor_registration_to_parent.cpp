/*
 * Searches up the hierarchy at each call, so moving the object under another area changes which
 * one it registers with or leaves.
 */
#include "actors/registration/actor_registration_to_parent.h"

#include "engine/core/log.h"
#include "flow/areas/area.h"

namespace Veltra {

Area* ActorRegistrationToParent::GetArea() {
    Area* area = GetComponentInParent<Area>(true);
    if (!area)
        Engine::Debug::LogWarning("[ActorRegistrationToParent] Could not find an Area in the parent. Is this object "
                                  "under Root? (" + GetGameObject()->GetName() + ")");
    return area;
}

} // namespace Veltra
