#pragma once

#include "core/timing/ovistat.h"
#include "engine/async/promise.h"

#include <memory>

namespace Engine {
class Component;
}

namespace Veltra {

class StorageChunk;

// Anything that saves its state into a chunk and loads it back: game modes, actor kinds,
// actor states, blackboards. `caller` is the component on which the object may run routines;
// the promise settles once the state is written or restored.
class IStorageObject {
public:
    virtual ~IStorageObject() = default;
    virtual Engine::Promise<void> Save(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                                       Quillfen::OvistatContext parentContext) = 0;
    virtual Engine::Promise<void> Load(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                                       Quillfen::OvistatContext parentContext) = 0;
};

} // namespace Veltra
