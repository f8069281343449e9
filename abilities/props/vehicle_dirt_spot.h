#pragma once

// One patch of dirt on a vehicle, under its cleanSpotHolder: a cleaning tool moved over it
// scrubs it away (progress 0 dirty, 1 clean) with a looping sound, and it soils again, a step
// every `dirtFrequency` seconds of game time, until it is fully dirty.
//
//     spot->sprites = {mud};               // the first one's colour is the reference
//     spot->cleaningSound = scrubbing;     // looped while a tool touches it, silent while still
//
// Nothing is saved: the progress starts at its authored value with each new vehicle. The
// looping source is handed back when the tool leaves, and also when the spot is disabled or
// destroyed while it is scrubbed; a disabled spot takes none.

#include "engine/assets/wired_event.h"
#include "engine/async/routine.h"
#include "engine/core/component.h"
#include "flow/sound/sound_manager.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
class SpriteRenderer;
} // namespace Engine

namespace Veltra {
class SoundSet;
}

namespace Veltra::Abilities {

class VehicleDirtSpot : public Engine::Component {
public:
    // Set in the editor.
    std::vector<Engine::Weak<Engine::SpriteRenderer>> sprites;
    float cleanProgressPerSecond = 0.3f; // progress per second of scrubbing
    // 0 fully dirty (the dirt fully shown), 1 clean; may fall below 0 while it soils.
    float currentCleanProgress = 0;
    float dirtFrequency = 60; // game seconds between soiling steps
    float dirtAmount = 0.3f;  // progress lost per step
    Engine::Weak<SoundSet> cleaningSound;
    bool CanRequestCleaning = false;
    std::vector<std::string> sceneNamesToRequestIn;
    // A request bubble, shown `cleanRequestTime` seconds after the spot is enabled in a listed
    // scene or has become fully dirty, hidden once scrubbing starts.
    Engine::Weak<Engine::GameObject> cleanRequest;
    float cleanRequestTime = 0; // game seconds
    float remainingRequestTime = 0;
    Engine::WiredEvent<> onFullyCleaned;

    bool BeingCleaned() const { return beingCleaned; }
    // The looping source while being cleaned; none otherwise.
    SoundHandle CleaningAudioSource() const { return cleaningAudioSource; }
    Engine::RoutineHandle DirtyRoutine() const { return dirtyRoutine; }

    // Called by the cleaning tool each frame it moves over the spot, in this order.
    void IncreaseCleanProgress();
    void SetBeingCleaned();
    void ResumeCleaning();
    // The tool rests on the spot: the sound goes silent.
    void PauseCleaning();
    // The tool left: the source goes back to the pool.
    void StopBeingCleaned();

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static Engine::Routine Soil(Engine::Weak<VehicleDirtSpot> self);
    void UpdateDirt();
    void SetSoundVolume(float volume);

    Engine::RoutineHandle dirtyRoutine;
    SoundHandle cleaningAudioSource;
    bool beingCleaned = false;
};

} // namespace Veltra::Abilities
