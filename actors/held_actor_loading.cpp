/*
 * Finds the actor that another one held when it was saved, or creates it from its own chunk in the
 * same save. The area is searched first, frame by frame, because the actor may still be loading on
 * its own and must not be made twice. The promise is resolved in either case, with null when
 * nothing was found or loaded.
 */
#include "actors/held_actor_loading.h"

#include "actors/base_2d_actor.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "flow/areas/area.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "core/timing/ovistat.h"

namespace Veltra {

using Engine::Debug;
using Quillfen::Ovistat;
using Quillfen::OvistatContext;

Engine::Routine FindOrLoadHeldActor(Engine::Promise<Base2DActor*> promise, Engine::Weak<Area> area,
                                    std::shared_ptr<StorageChunk> chunk, std::string id, HeldActorSearch search) {
    co_await Engine::NextFrame();
    OvistatContext context = Ovistat::OpenNewTimerContext(search.owner + "_LoadHeldActorRoutine_Waiting");
    // The clock starts after the first frame's wait, so that frame does not count towards
    // `search.seconds`.
    const double start = Engine::Time::TimeSinceLevelLoad();
    Engine::Weak<Base2DActor> found;
    while (area && !found && Engine::Time::TimeSinceLevelLoad() - start < search.seconds) {
        found = area->FindActor(id, true);
        if (!found) co_await Engine::NextFrame();
    }
    Ovistat::CloseTimerContext(context);
    Debug::Log(Engine::format("[{}] Waited {} seconds for LoadHeldActorRoutine to find children", search.owner,
                              Engine::Time::TimeSinceLevelLoad() - start));
    // Without an area or a chunk there is nothing to load from, so the result may be null here.
    if (found || !area || !chunk) {
        promise.Resolve(found.Get());
        co_return;
    }

    context = Ovistat::OpenNewTimerContext(search.owner + "_LoadHeldActorRoutine_Spawn");
    Debug::Log("[" + search.owner + "] held actor " + id + " is not in the scene, creating the object dynamically...");
    // Its own chunk in the same save, written when it was saved last; none is made for an id the
    // save does not have.
    if (const std::shared_ptr<StorageContainer> storage = chunk->Parent(); storage && storage->HasChunk("actor:" + id)) {
        Engine::Promise<Base2DActor*> loaded = area->LoadActor(storage->GetChunk("actor:" + id), false, search.parent.Get());
        co_await loaded;
        // The area is checked again since it may have gone during the load. A rejected load leaves
        // `found` empty.
        if (loaded.IsResolved() && loaded.Value() && area) {
            found = loaded.Value();
            // The load registers an actor it makes.
            if (area->FindActor(id, true) != found.Get()) area->AddActor(found.Get());
        }
    }
    Ovistat::CloseTimerContext(context);
    promise.Resolve(found.Get());
}

} // namespace Veltra
