#pragma once

namespace Veltra {
class PlayArea;
}

namespace Farmyard::Content {

// What makes the farm keep what the child does there: its things enter the farm's registry (so
// they are saved where they were left), and the way back to the menu saves first, as does
// closing the program while on the farm.
void FurnishFarm(Veltra::PlayArea* farm);

} // namespace Farmyard::Content
