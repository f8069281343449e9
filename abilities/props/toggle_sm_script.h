#pragma once

// Switches groups of scene objects with its actor's state: "toggle.on" shows OnObjects and
// hides OffObjects, "toggle.off" the other way round, each after its delay and with its sound.
// A lamp, a radio, a tap.
//
//     listener->gameEvent = onActorStateChanged;          // the machine's game event
//     listener->response.Add([toggle](Object* const& machine) { toggle->OnActorStateChanged(machine); });
//
// Notifications about other actors' machines are ignored. Those that come while the loading
// screen is up (the save's restore) switch the objects without a sound; the first one after
// it plays. A change during a delay cancels the pending switch.

#include "engine/async/routine.h"
#include "engine/core/component.h"
#include "flow/sound/sound_manager.h"

#include <vector>

namespace Engine {
class GameObject;
}

namespace Veltra {

class Actor;
class SoundSet;

class ToggleSM_Script : public Engine::Component {
public:
    static constexpr const char* OnStateId = "toggle.on";
    static constexpr const char* OffStateId = "toggle.off";

    // Set in the editor.
    std::vector<Engine::Weak<Engine::GameObject>> OnObjects;
    std::vector<Engine::Weak<Engine::GameObject>> OffObjects;
    Engine::Weak<SoundSet> OnSoundSet;
    Engine::Weak<SoundSet> OffSoundSet;
    // Spatial: full volume within maxVolumeRange world units of the camera, silent from
    // rolloffRange beyond that.
    bool isSpatialSoundSet = false;
    float maxVolumeRange = 15;
    float rolloffRange = 30;
    float DelayBeforeOn = 0;  // game seconds
    float DelayBeforeOff = 0; // game seconds

    bool Initialized() const { return initialized; }
    bool InBetweenStates() const { return inBetweenStates; }
    Veltra::Actor* Actor() const { return actor.Get(); }
    Engine::RoutineHandle CurrentCoroutine() const { return currentCoroutine; }
    // The last sound played; stale (none) once it ended or went back to the pool.
    SoundHandle CurrAudioSource() const { return currAudioSource; }

    // Bound to the machine's state-changed game event: `source` is the machine that changed.
    void OnActorStateChanged(Engine::Object* source);

protected:
    void OnCreate() override;

private:
    static Engine::Routine Switch(Engine::Weak<ToggleSM_Script> self, bool on);

    Engine::Weak<Veltra::Actor> actor;
    bool initialized = false;
    bool inBetweenStates = false;
    Engine::RoutineHandle currentCoroutine;
    SoundHandle currAudioSource;
};

} // namespace Veltra
