/*
 * Builds the page once at start, one folder after another: first a heading, then a container
 * filled with a button per picture. BuildFolder checks the name before it is joined to the path,
 * and a refused folder leaves nothing on the page while the others are still built.
 */
#include "ui/menus/menu_downloads_manager.h"

#include "engine/assets/object_template.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/menus/print_and_save_page_button.h"

namespace Veltra {

void MenuDownloadsManager::OnStart() { InitializeMenu(); }

void MenuDownloadsManager::InitializeMenu() {
    for (const std::string& folder : folders) BuildFolder(folder);
}

bool MenuDownloadsManager::IsFolderName(std::string_view folder) {
    if (folder.empty() || folder == "." || folder == "..") return false;
    // The length 3 is given because the set includes a zero character, which would otherwise end
    // the text early. So "a/b" is refused, while "a..b" passes as a plain name.
    return folder.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

void MenuDownloadsManager::BuildFolder(const std::string& folder) {
    if (!IsFolderName(folder)) {
        Engine::Debug::LogError("[MenuDownloadsManager] refused the folder \"" + folder + "\": not a folder name in " +
                                path);
        return;
    }
    Engine::GameObject* parent = PagePerent.Get();
    Engine::Transform* under = parent ? parent->GetTransform() : nullptr;
    if (Engine::GameObject* title = Engine::Instantiate(titleTemplate.Get(), under))
        if (auto* text = title->GetComponentInChildren<Engine::Text>()) text->SetText(folder);
    Engine::GameObject* container = Engine::Instantiate(orgTemplate.Get(), under);
    // Cleared for each folder, so after the build it holds only the last accepted folder's
    // pictures.
    loadedSprites.clear();
    for (Engine::Sprite* sprite : Engine::Resources::LoadAll<Engine::Sprite>(path + folder))
        loadedSprites.emplace_back(sprite);
    if (!container) return;
    for (const Engine::Weak<Engine::Sprite>& sprite : loadedSprites) {
        Engine::GameObject* made = Engine::Instantiate(buttonTemplate.Get());
        if (!made) continue;
        made->GetTransform()->SetParent(container->GetTransform(), false);
        auto* button = made->GetComponent<PrintAndSavePageButton>();
        // A template without the button component still leaves its object in the container, with
        // no picture or pop-up set.
        if (!button) continue;
        if (Engine::Image* image = button->image.Get()) image->SetSprite(sprite.Get());
        button->popUpScreen = popUpScreen;
    }
}

} // namespace Veltra
