#pragma once

#include <functional>

namespace Engine {
class Transform;
}

namespace Veltra {
class PlayArea;
namespace UI {
class PopupTemplateUI;
}
} // namespace Veltra

namespace Farmyard::Content {

// Makes the templates of the drawing, fishing and dish-washing popups once; the function
// returned gives them to the popup service's fields.
std::function<void(Veltra::UI::PopupTemplateUI&)> MiniGamePopupTemplates();

// Along the right edge of the farm's HUD: a control for each popup game, shown through
// ShowPopup, and one that opens and closes the toy box.
void BuildMiniGameControls(Engine::Transform* hud);

// The toy box's kinds (the box, its holder, the toys) in the asset catalogue; once, with the
// other assets.
void RegisterToyBoxAssets();
// The toy box on the farm's ground, open, with its holder, its request bubble and the toys
// beside it.
void BuildToyBox(Veltra::PlayArea* area);

} // namespace Farmyard::Content
