#pragma once

// A state that moves its actor on to `_changeStateID` after `_changeCooldown` seconds of its
// time channel, with a sound on entering and one on finishing. Its countdown is saved as
// "current_time": a load while the actor is in the state continues it at once, a load that is
// followed by entering the state hands it to that entry.

#include "actors/states/actor_state.h"
#include "core/time/time_scale_type.h"
#include "engine/assets/value_reference.h"
#include "flow/sound/sound_manager.h"

#include <optional>

namespace Veltra {

class SoundSet;

class TimedActorState : public Engine::AssetType<TimedActorState, ActorState> {
public:
    // Set in the editor.
    float _changeCooldown = 1; // seconds
    TimeScaleType _timeScaleType = TimeScaleType::World;
    Engine::StringReference _changeStateID;
    Engine::Weak<SoundSet> _stateEnteredSound;
    Engine::Weak<SoundSet> _stateFinishedSounds;

    // Seconds counted since the state was entered.
    float CurrentTime() const { return _currentTime; }
    // 0 to 1 of the cooldown; 0 when the cooldown is 0.
    float ProgressAmount() const { return _changeCooldown != 0 ? _currentTime / _changeCooldown : 0; }

    void Enter() override;
    void Exit(bool forceExit) override;
    void Update() override;
    Engine::Promise<void> Save(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                               Quillfen::OvistatContext parentContext) override;
    Engine::Promise<void> Load(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                               Quillfen::OvistatContext parentContext) override;

private:
    bool IsCurrent() const;

    float _currentTime = 0;
    // A loaded countdown for the next entry.
    std::optional<float> _pendingTime;
    SoundHandle enterSoundSource;
};

} // namespace Veltra
