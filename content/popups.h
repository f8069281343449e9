#pragma once

#include <functional>

namespace Veltra::UI {
class PopupTemplateUI;
}

namespace Farmyard::Content {

// Makes the popup templates once; the function returned gives them to the popup service's
// fields: the questions (exit game, exit while recording, delete, reset, swap), the result
// picture, the waiting spinner, the touch-to-play notice and the achievements' four popups. Every popup is modal, leaves the
// layer below it on show and blocks taps on actors.
std::function<void(Veltra::UI::PopupTemplateUI&)> PopupTemplates();

} // namespace Farmyard::Content
