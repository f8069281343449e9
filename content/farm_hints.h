#pragma once

namespace Veltra {
class PlayArea;
}

namespace Farmyard::Content {

// The preference that remembers the child has picked up the chick once.
inline constexpr const char* kChickHintKey = "hint.chick_grabbed";

// The one-time hint on the farm: the chick pulses until the child first picks it up, and never
// again after that, also in later runs of the program.
void BuildFarmHints(Veltra::PlayArea* area);

} // namespace Farmyard::Content
