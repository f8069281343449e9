/*
 * Keeps one flag up to date from the pointer's enter and exit events.
 */
#include "ui/root/pointer_overlay_ui.h"

namespace Veltra::UI {

void PointerOverlayUI::OnPointerEnter(Engine::PointerEventData& /*eventData*/) { IsPointerOver = true; }

void PointerOverlayUI::OnPointerExit(Engine::PointerEventData& /*eventData*/) { IsPointerOver = false; }

} // namespace Veltra::UI
