#pragma once

// Stops taps on world actors while the popup (or other UI object) that carries it is enabled:
// enabled, it sets TouchPlayerControllerState::BLOCKACTORINTERACTIONS; disabled, the flag is
// cleared 0.1 s of game time later, once no blocker is enabled any more. Blockers are counted,
// so closing one of two popups, or reopening one within the 0.1 s, never lets taps through;
// the delayed clear runs though the blocker's object is inactive or gone.

#include "engine/core/component.h"

namespace UI::Popups {

class ActorClickBlocker : public Engine::Component {
public:
    // Seconds of game time between the last blocker's disabling and the flag's clearing.
    static constexpr double kClearDelay = 0.1;

    // When false, the flag changes only through the three operations below.
    bool AutoHandleBlocking = true;

    // These ignore AutoHandleBlocking; the last two serve editor bindings.
    void SetBlockActorInteractionsFalse();
    void UnBlockInteractions();
    void BlockInteractions();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

} // namespace UI::Popups
