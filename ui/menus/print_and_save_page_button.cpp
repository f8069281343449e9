/*
 * Copies the page image's current sprite into the pop-up's DownloadImage before activating it;
 * without a pop-up nothing happens, and without a page the sprite becomes null.
 */
#include "ui/menus/print_and_save_page_button.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "ui/menus/download_image.h"

namespace Veltra {

void PrintAndSavePageButton::OpenScreen() {
    Engine::GameObject* screen = popUpScreen.Get();
    if (!screen) return;
    const Engine::Image* page = image.Get();
    if (auto* view = screen->GetComponent<DownloadImage>()) view->sprite = page ? page->GetSprite() : nullptr;
    screen->SetActive(true);
}

} // namespace Veltra
