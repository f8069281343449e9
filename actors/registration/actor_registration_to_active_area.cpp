/*
 * Looks the area up afresh on each call, so the result follows whichever area is active at that
 * moment.
 */
#include "actors/registration/actor_registration_to_active_area.h"

#include "flow/areas/area_collection.h"
#include "engine/core/log.h"

namespace Veltra {

Area* ActorRegistrationToActiveArea::GetArea() {
    AreaCollection* collection = areas.Get();
    if (!collection) return nullptr;
    Area* area = collection->FirstActiveAndEnabled();
    if (!area)
        Engine::Debug::LogWarning("[ActorRegistrationToActiveArea] Could not find an area. (" +
                                  GetGameObject()->GetName() + ")");
    return area;
}

bool ActorRegistrationToActiveArea::AnAreaIsAvailable() {
    AreaCollection* collection = areas.Get();
    // Tested before GetArea so that an empty collection gives no warning; a filled one without an
    // enabled area still does.
    if (!collection || collection->Count() == 0) return false;
    return GetArea() != nullptr;
}

} // namespace Veltra
