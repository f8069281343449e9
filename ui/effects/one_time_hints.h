#pragma once

// Hints shown until the child has used a thing once, ever: the preference under
// `UniquePrefKey` (the integer 1; only its presence is read) remembers that the hint is done,
// also in the next run of the program. It is written only when the hint ends by a grab, a touch
// or StopPulse, never when the element is merely disabled.
//
//     auto* hint = object->AddComponent<PulseUntilGrabbed>();
//     hint->UniquePrefKey = "hint.chick";
//     hint->Hoistels.emplace_back(chick->Draggable());

#include "engine/core/callback_list.h"
#include "engine/core/component.h"

#include <functional>
#include <string>
#include <vector>

namespace Studio::Brackwell::Hoistel::Components {
class Hoistel;
}

namespace Veltra::UI {

class PulseScale;

// The drag hints' shared part: each listed drag component pulses (to 1.25 times, 0.9 s each way,
// no pause) until the first use of any of them, which ends the hint for all.
class OneTimeDragHint : public Engine::Component {
public:
    using Hoistel = Studio::Brackwell::Hoistel::Components::Hoistel;

    // Set in the editor.
    std::string UniquePrefKey;
    std::vector<Engine::Weak<Hoistel>> Hoistels;

    bool IsHinting() const { return !_listening.empty(); }

protected:
    void OnStart() override;
    void OnDestroy() override;

    // The use this hint waits for.
    virtual Engine::CallbackList<>::Token Listen(Hoistel& hoistel, std::function<void()> used) = 0;
    virtual void StopListening(Hoistel& hoistel, Engine::CallbackList<>::Token token) = 0;

private:
    struct Listened {
        Engine::Weak<Hoistel> hoistel;
        Engine::Weak<PulseScale> pulse;
        Engine::CallbackList<>::Token token = 0;
    };

    void OnUsed();
    void Unsubscribe();

    std::vector<Listened> _listening;
};

// Ends at the first grab.
class PulseUntilGrabbed : public OneTimeDragHint {
protected:
    Engine::CallbackList<>::Token Listen(Hoistel& hoistel, std::function<void()> used) override;
    void StopListening(Hoistel& hoistel, Engine::CallbackList<>::Token token) override;
};

// Ends at the first touch (the drag component's touched event).
class PulseUntilTouched : public OneTimeDragHint {
protected:
    Engine::CallbackList<>::Token Listen(Hoistel& hoistel, std::function<void()> used) override;
    void StopListening(Hoistel& hoistel, Engine::CallbackList<>::Token token) override;
};

// Its own element shrinks to 0.9 and grows back, a second each way, while enabled, until
// StopPulse (wired in the editor) ends the hint.
class PulseUntilStopped : public Engine::Component {
public:
    // Set in the editor.
    std::string UniquePrefKey;
    Engine::Weak<PulseScale> pulse;

    void StopPulse();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RemovePulse();
};

} // namespace Veltra::UI
