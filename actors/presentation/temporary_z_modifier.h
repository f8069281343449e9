#pragma once

#include "actors/presentation/preferred_z_modifier.h"

namespace Veltra {

// A depth adjustment that acts once: the drag component destroys it right after the first
// depth computation that reads it.
class TemporaryZModifier : public PreferredZModifier {};

} // namespace Veltra
