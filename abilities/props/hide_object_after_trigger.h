#pragma once

// Objects that vanish when a qualifying actor passes through the trigger (a bush's berries),
// and, with `turnsBackOn`, come back `turnBackOnTime` real seconds after the last such pass.

#include "actors/base_2d_actor.h"
#include "core/caches/qfn_component_cache.h"
#include "engine/assets/wired_event.h"
#include "engine/async/routine.h"
#include "engine/core/component.h"

#include <vector>

namespace Veltra {

namespace Tags {
class TagQuery;
}
class SoundSet;

class HideObjectAfterTrigger : public Engine::Component {
public:
    // Set in the editor.
    std::vector<Engine::Weak<Engine::GameObject>> objectsToTurnOffWhenTriggered;
    Engine::Weak<Tags::TagQuery> triggerObjectTag;
    Engine::Weak<SoundSet> hideSoundSet;
    bool turnsBackOn = false;
    float turnBackOnTime = 60; // real seconds
    Engine::WiredEvent<> onHidden;
    Engine::WiredEvent<> onShown;

protected:
    void OnCreate() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;

private:
    void Hide();
    void Show();
    static Engine::Routine ShowLater(Engine::Weak<HideObjectAfterTrigger> self);

    QFNComponentCache<Base2DActor> _actors;
    Engine::RoutineHandle _showRoutine;
};

} // namespace Veltra
