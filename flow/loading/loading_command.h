#pragma once

#include "engine/async/promise.h"
#include "engine/core/callback_list.h"

#include <string>

namespace Engine {
class Component;
class Object;
}

namespace Veltra::Loading {

// One load, with its hooks around the hub scene and around the load itself.
class LoadingCommand {
public:
    virtual ~LoadingCommand() = default;

    bool loadFromSaveSlot = true;
    bool loadSaveSlotFromPersistentData = false;
    int saveSlot = -1;
    // (sender, event arguments); the arguments are always none here.
    Engine::CallbackList<Engine::Object*, void*> LoadFinishedCallback;

    virtual std::string Name() const { return {}; }
    virtual bool ClearResourceBeforeLoad() const { return true; }
    // `caller` runs the command's routines; the promise settles when the load has finished.
    virtual Engine::Promise<void> Load(Engine::Component* caller) = 0;
    virtual void BootstrapBegin() {}
    virtual void BootstrapEnd() {}
    virtual void LoadProcessBegin() {}
    virtual void LoadProcessEnd() {}
};

} // namespace Veltra::Loading
