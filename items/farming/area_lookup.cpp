/*
 * Polls an area for an actor until it turns up, the time runs out or the area is gone.
 */
#include "items/farming/area_lookup.h"

#include "actors/base_2d_actor.h"
#include "engine/core/time.h"
#include "flow/areas/area.h"

namespace Veltra::Farming {

Engine::Routine FindInArea(Engine::Weak<Area> area, std::string id, float seconds,
                           std::shared_ptr<Engine::Weak<Base2DActor>> found) {
    const double start = Engine::Time::TimeSinceLevelLoad();
    while (area) {
        if (Base2DActor* actor = area->FindActor(id)) {
            *found = actor;
            co_return;
        }
        // Tested after the lookup, so even a limit of 0 allows one attempt.
        if (Engine::Time::TimeSinceLevelLoad() - start >= seconds) co_return;
        co_await Engine::WaitFixedStep();
    }
}

} // namespace Veltra::Farming
