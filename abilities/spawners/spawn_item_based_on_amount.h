#pragma once

// Keeps at least `minAmountOfItems` actors of one kind (by their template's tag) in the area:
// as soon as one is destroyed (eaten, stored), a new one falls in at the next spawn location.
// An item carried elsewhere still counts.

#include "engine/core/component.h"
#include "engine/math/vector2.h"

#include <cstdint>
#include <vector>

namespace Engine {
class ObjectTemplate;
}

namespace Veltra {

namespace StateMachines {
class State;
}
namespace Tags {
class Tag;
}
class AreaCollection;
class Actor;

class SpawnItemBasedOnAmount : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Engine::ObjectTemplate> itemToSpawn;
    bool shouldSetDefault = false;
    Engine::Weak<StateMachines::State> overrideState;
    Engine::Weak<Engine::Transform> ParentObjectTransform;
    std::vector<Engine::Vector2> spawnLocations; // world points, used in turn
    Engine::Weak<Tags::Tag> tagToTrack;
    std::int32_t minAmountOfItems = 1;
    Engine::Weak<AreaCollection> _areas;
    bool shouldOnlyCheckOnLoad = false;

    std::vector<Engine::Weak<Actor>> actorsToTrack;
    std::int32_t spawnLocationIndex = 0;
    bool initialized = false;

    // Called once by the play area after it has restored itself: tracks the area's actors of
    // its kind and spawns until the minimum is reached.
    virtual void Initialize();

protected:
    void OnUpdate() override;

private:
    void CheckAndMakeItems();
};

} // namespace Veltra
