#pragma once

namespace Veltra {
class PlayArea;
}

namespace Farmyard::Content {

// The farm's west end: a windmill with turning sails between two haystacks. Their pictures
// and the sails' turning are switched off while the view is far from them.
void BuildFarSide(Veltra::PlayArea* farm);

} // namespace Farmyard::Content
