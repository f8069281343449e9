#pragma once

namespace Veltra {
class PlayArea;
}

namespace Farmyard::Content {

// The sun and moon of the farm's sky, its states and the farm's global light.
void RegisterDayNightAssets();
// The "SunAndMoon" actor at the top right of the view (a tap turns day to night and back), the
// global light that its transitions fade, and the sky and scenery tinted by that light. A farm
// left at night plays the fall of night again when it is next entered.
void BuildDayNight(Veltra::PlayArea* farm);

} // namespace Farmyard::Content
