#pragma once

namespace Engine {
class Transform;
}
namespace Veltra::UI {
class LocationHUDUI;
}

namespace Farmyard::Content {

// The HUD's inventory button at the bottom right, a held storable thing's drop target, with
// its colour states, pulse, arrow, sparkle and the picture that follows the finger over it.
void BuildInventoryButton(Engine::Transform* parent, Veltra::UI::LocationHUDUI* hud);

} // namespace Farmyard::Content
