#pragma once

#include <string>

namespace Engine {
class GameObject;
}
namespace Veltra {
class GameSettings;
class PlayArea;
} // namespace Veltra

namespace Farmyard::Content {

// The object layers and sorting layers the 2D actors use, the drag configuration's masks over
// them, and a template in the asset catalogue for each kind of the test area; run once with the
// other assets.
void RegisterTestAreaAssets();

// Ground, a table that takes objects, a crate that stacks, and a chick, fruit and a bucket to
// carry between them, under `area`; `settings` gets the actors' layers and fall curve.
void BuildTestArea(Veltra::PlayArea* area, Veltra::GameSettings* settings);
// Dresses `object` as an apple of the apple kind, with the scene id "so:" + `id`.
void DressApple(Engine::GameObject& object, const std::string& id);

} // namespace Farmyard::Content
