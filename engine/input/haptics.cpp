#include "engine/input/haptics.h"

namespace Engine {

bool Haptics::IsSupported() { return false; }

void Haptics::Play(HapticKind /*kind*/) {}

} // namespace Engine
