#pragma once

// What the farm makes on its machines: the seed silo at the far west, whose arrows choose carrot
// or sprout seeds and whose green button dispenses a bag (at most three bags at once: a fourth
// takes the oldest away), and the sandwich spawner on the kitchen counter, which turns each
// sandwich the sandwich-maker screen confirms into a sandwich on the ground before the counter. A
// tap on the spawner's board opens the screen.

namespace Veltra {
class PlayArea;
}

namespace Farmyard::Content {

// After the field's and the kitchen's assets: the seed kinds, the sandwich kind and the screen's
// templates.
void RegisterFarmProductionAssets();
// After the farm's UI and the kitchen are built: the screen goes on the farm's layer stack.
void BuildFarmProduction(Veltra::PlayArea* area);

} // namespace Farmyard::Content
