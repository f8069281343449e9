#pragma once

// Reports the qualifying actors inside its trigger when one of them is dropped there (starts
// falling): every tracked one is reported, and destroyed with `ShouldDestroyTriggeringActor`.

#include "engine/assets/wired_event.h"
#include "engine/core/callback_list.h"
#include "engine/core/component.h"

#include <vector>

namespace Engine {
class Collider2D;
}

namespace Veltra {
namespace Tags {
class TagQuery;
}
class Base2DActor;
} // namespace Veltra

namespace Veltra::Abilities {

class ValidItemPlacedOn : public Engine::Component {
public:
    struct TrackedCollider {
        Engine::Weak<Engine::Collider2D> collider;
        Engine::Weak<Base2DActor> actor;
        Engine::CallbackList<>::Token listening = 0; // 0: not listening
    };

    // Set in the editor.
    Engine::Weak<Tags::TagQuery> triggerObjectTag;
    bool ShouldDestroyTriggeringActor = false;
    Engine::WiredEvent<Base2DActor*> onProperItemPlaced;

    std::vector<TrackedCollider> collidersInTrigger;

protected:
    void OnTriggerEnter2D(Engine::Collider2D* other) override;
    void OnTriggerExit2D(Engine::Collider2D* other) override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnTrackedActorStartedFalling();
    static void StopListening(TrackedCollider& entry);
};

} // namespace Veltra::Abilities
