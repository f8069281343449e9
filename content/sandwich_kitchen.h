#pragma once

// The farm's kitchen corner: the farmer and the vet ask for sandwiches of two breads and three
// fillings, each request a bubble over its character; a tap on a bubble opens the panel with
// the requested stack large.

namespace Veltra {
class PlayArea;
}

namespace Farmyard::Content {

void RegisterSandwichKitchenAssets();
// After the farm's UI is built: the panel goes on its canvas.
void BuildSandwichKitchen(Veltra::PlayArea* area);

} // namespace Farmyard::Content
