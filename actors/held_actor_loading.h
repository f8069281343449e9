#pragma once

// How a holder finds an actor its save names as held: in the area for a while (the area may
// still be bringing it in), else loaded from the actor's own chunk in the same save. Characters
// and vehicles look for what they held this one way.
//
//     Engine::Promise<Base2DActor*> found;
//     Engine::StartRoutine(caller, FindOrLoadHeldActor(found, area, chunk, id, {"Vehicle", 1.0, nullptr}));

#include "engine/async/promise.h"
#include "engine/async/routine.h"
#include "engine/core/object.h"

#include <memory>
#include <string>

namespace Engine {
class Transform;
}

namespace Veltra {

class Area;
class Base2DActor;
class StorageChunk;

struct HeldActorSearch {
    // The holder's class: its log lines and timing contexts are named after it.
    std::string owner;
    // How long the area is searched (time since the scene loaded).
    double seconds = 0;
    // A loaded actor is made under it; none: under the area.
    Engine::Weak<Engine::Transform> parent;
};

// Resolves `promise` with the actor, or none when it is neither in the area nor stored under
// its id in `chunk`'s save. Waits one frame first, as every actor load does.
Engine::Routine FindOrLoadHeldActor(Engine::Promise<Base2DActor*> promise, Engine::Weak<Area> area,
                                    std::shared_ptr<StorageChunk> chunk, std::string id, HeldActorSearch search);

} // namespace Veltra
