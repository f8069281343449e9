/*
 * Picks clips at random, remembering the last index between calls, and tests membership by
 * comparing pointers.
 */
#include "flow/sound/sound_set.h"

#include "engine/assets/random.h"
#include "engine/core/log.h"

#include <algorithm>

namespace Veltra {

Engine::AudioClip* SoundSet::GetClip() {
    const int count = static_cast<int>(clips.size());
    if (count == 0) {
        Engine::Debug::LogWarning("[SoundSet] " + GetName() + " has no clips to play");
        return nullptr;
    }
    int index = Engine::Random::Range(0, count);
    // A repeat moves on one place, wrapping at the end: with 3 clips, a second 2 becomes 0, while
    // a lone clip comes back to itself.
    if (index == prevClip) index = (index + 1) % count;
    prevClip = index;
    return clips[static_cast<std::size_t>(index)].Get();
}

bool SoundSet::Contains(const Engine::AudioClip* clip) const {
    return clip && std::any_of(clips.begin(), clips.end(), [clip](const auto& c) { return c.Get() == clip; });
}

} // namespace Veltra
