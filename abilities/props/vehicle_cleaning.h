#pragma once

// The cleaning tool (a brush, a sponge): its trigger, moved over a vehicle's dirt spots,
// scrubs each touched spot a little every frame it moves; held still it only silences them.
//
//     brushHead->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
//     brushHead->AddComponent<VehicleCleaning>();
//
// Touched spots stay touched until their contact ends (or their collider or spot is gone);
// a tool destroyed mid-scrub lets its spots go.

#include "engine/assets/wired_event.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"

#include <vector>

namespace Engine {
class Collider2D;
}

namespace Veltra::Abilities {

class VehicleDirtSpot;

class VehicleCleaning : public Engine::Component {
public:
    // Set in the editor: contacts count while the component is disabled.
    bool ShouldWorkWhileDisabled = false;
    // Raised once in every frame in which it scrubs.
    Engine::WiredEvent<> onCleaning;

    // The touched spots, each beside the collider it was found on.
    const std::vector<Engine::Weak<VehicleDirtSpot>>& DirtSpots() const { return dirtSpots; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;
    void OnTriggerExit2D(Engine::Collider2D* other) override;
    void OnDestroy() override;

private:
    void Forget(std::size_t index);
    // Contacts whose collider or spot was destroyed end without an exit call.
    void ForgetDestroyed();

    // Parallel lists: the spot found on each collider.
    std::vector<Engine::Weak<Engine::Collider2D>> collidersInTrigger;
    std::vector<Engine::Weak<VehicleDirtSpot>> dirtSpots;
    Engine::Vector3 lastPosition;
};

} // namespace Veltra::Abilities
