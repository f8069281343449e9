#pragma once

// Raises `onValidTriggerEntered` for every qualifying collider that enters its trigger, and
// `onValidTriggerExited` when the last one has left (or gone: destroyed ones are dropped each
// frame).

#include "engine/assets/wired_event.h"
#include "engine/core/component.h"

#include <vector>

namespace Engine {
class Collider2D;
}

namespace Veltra {
namespace Tags {
class TagQuery;
}
} // namespace Veltra

namespace Veltra::Abilities {

class TriggerEnterExit : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Tags::TagQuery> triggerObjectTag;
    Engine::WiredEvent<> onValidTriggerEntered;
    Engine::WiredEvent<> onValidTriggerExited;
    bool ShouldWorkWhileDisabled = false;

    std::vector<Engine::Weak<Engine::Collider2D>> collidersInTrigger;

protected:
    void OnTriggerEnter2D(Engine::Collider2D* other) override;
    void OnTriggerExit2D(Engine::Collider2D* other) override;
    void OnUpdate() override;
    virtual bool HashItemIsNull(const Engine::Weak<Engine::Collider2D>& collider);
    virtual bool IsValidCollider(Engine::Collider2D* collider);

private:
    bool IsWorking() const { return ShouldWorkWhileDisabled || IsActiveAndEnabled(); }
};

} // namespace Veltra::Abilities
