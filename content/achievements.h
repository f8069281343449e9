#pragma once

// The daily tasks: the pool of achievement templates, and their stars on the farm's HUD.

namespace Engine {
class Transform;
}

namespace Veltra {
class AchievementCollection;
class AchievementPool;
namespace UI {
class LocationHUDUI;
}
} // namespace Veltra

namespace Farmyard::Content {

// The pool, with a template of three steps for each task, its active collection and the
// events every task raises.
Veltra::AchievementPool* RegisterAchievementAssets();

// The collection of the achievements active now; none before the pool is registered.
Veltra::AchievementCollection* ActiveAchievements();

// The achievement button with its three stars at the HUD's top left, below the home button.
void BuildAchievementStars(Engine::Transform* hud, Veltra::UI::LocationHUDUI* hudLayer);

} // namespace Farmyard::Content
