#pragma once

#include "actors/mixer/char_mixer.h"

#include <string>

namespace Veltra {

// A second mixer of the same design, bound only by authored screens: its character id is a plain
// field, it starts with three empty confirmed entries, builds its base look when the combined one
// needs it, keeps nothing in the save after a repack, and cancels with LoadCharecter.
class CharMixerUI : public CharMixer {
public:
    std::string id;

    CharMixerUI();

    // Cancel: back to the last confirmed hat, clothes and trousers.
    void LoadCharecter() { ReturnToOldSkin(); }
};

} // namespace Veltra
