#pragma once

#include "engine/assets/asset.h"
#include "engine/audio/audio_clip.h"

#include <vector>

namespace Veltra {

// A few interchangeable clips played as one sound.
class SoundSet : public Engine::AssetType<SoundSet> {
public:
    std::vector<Engine::Weak<Engine::AudioClip>> clips;
    // Whether a play of the set loops.
    bool looping = false;
    // The most handed-out sources that may hold the same clip of this set at once; negative
    // for no limit (0 behaves as 1).
    int maxConsecutivePlaying = -1;

    int MaxConsecutivePlaying() const { return maxConsecutivePlaying; }

    // A random clip, never the one picked last when there are two or more. None (with a
    // warning) for a set without clips.
    Engine::AudioClip* GetClip();
    bool Contains(const Engine::AudioClip* clip) const;

private:
    int prevClip = -1;
};

} // namespace Veltra
