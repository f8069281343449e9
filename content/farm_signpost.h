#pragma once

namespace Veltra {
class PlayArea;
}

namespace Farmyard::Content {

// The signpost's kind, for the actor factory.
void RegisterFarmSignpostAssets();

// A signpost near the farm's middle: a tap shows the farm's far right end, within the farm's
// own camera limits.
void BuildFarmSignpost(Veltra::PlayArea* area);

} // namespace Farmyard::Content
