/*
 * Tints a tab's graphics and swaps its icon between two sprites, leaving the choice of state to
 * the caller; graphics that are gone are skipped, and without an image the icon setters do
 * nothing.
 */
#include "ui/menus/character_part_type_button.h"

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace Veltra::UI {

void CharacterPartTypeButton::UpdateColor(const Engine::Color& color) {
    for (const auto& graphic : graphics)
        if (graphic) graphic->SetColor(color);
}

void CharacterPartTypeButton::SetSelectedIcon() {
    if (Engine::Image* icon = image.Get()) icon->SetSprite(selectedSprite.Get());
}

void CharacterPartTypeButton::SetUnselectedIcon() {
    if (Engine::Image* icon = image.Get()) icon->SetSprite(unselectedSprite.Get());
}

} // namespace Veltra::UI
