/*
 * Fills in empty confirmed entries, so an early cancel removes hat, clothes and trousers.
 */
#include "actors/mixer/char_mixer_ui.h"

namespace Veltra {

CharMixerUI::CharMixerUI() {
    activeSkins = {"", "", ""};
    _buildsBaseWhenMissing = true;
    _savesAfterRepack = false;
}

} // namespace Veltra
