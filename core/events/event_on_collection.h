#pragma once

#include "engine/assets/collection.h"
#include "engine/assets/wired_event.h"
#include "engine/core/component.h"


namespace Veltra {

// Fires one event when a collection fills and another when it empties (an event nobody
// wired does nothing).
class EventOnCollection : public Engine::Component {
public:
    Engine::Weak<Engine::CollectionBase> collection;
    Engine::WiredEvent<> emptyResponse;
    Engine::WiredEvent<> nonEmptyResponse;

protected:
    void OnUpdate() override;

private:
    bool _collectionHadItems = false;
};

} // namespace Veltra

namespace Interactions {

// Fires its events each time it is enabled and disabled.
class EnableInteractions : public Engine::Component {
public:
    Engine::WiredEvent<> onEnable;
    Engine::WiredEvent<> onDisable;

protected:
    void OnEnable() override {
        onEnable.Invoke();
    }
    void OnDisable() override {
        onDisable.Invoke();
    }
};

} // namespace Interactions
