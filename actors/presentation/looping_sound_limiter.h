#pragma once

#include "engine/assets/wired_event.h"
#include "engine/core/component.h"

namespace Engine {
class AudioClip;
class AudioSource;
} // namespace Engine

namespace Veltra {

// Stops a looping clip after it has played `playLimit` full lengths. The same clip started again
// is not limited again until another clip has played.
class LoopingSoundLimiter : public Engine::Component {
public:
    Engine::Weak<Engine::AudioSource> audioSource;
    // 0 or less: nothing is limited.
    int playLimit = 0;
    Engine::Weak<Engine::AudioClip> currentAudioClip;
    // Seconds of game time.
    float playDurationRemaining = 0;
    Engine::WiredEvent<> onStoppedAudio;

protected:
    void OnUpdate() override;
};

} // namespace Veltra
