/*
 * Fills the menu with a button per matching skin and refills it when a category is chosen. A start
 * routine waits for the screen and the manager, remembers the mixer and its skeleton, then calls
 * LoadMenu. Later ShiftMenu sets the category and ResetMenu moves the shown buttons into the pool,
 * from which LoadMenu draws before making more. Both lists hold weak references, so destroyed
 * buttons are passed over.
 */
#include "actors/mixer/mix_match_menu_manager.h"

#include "actors/mixer/mix_and_match_button.h"
#include "actors/mixer/mix_match_manager.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_graphic.h"

#include <string>

namespace Veltra {

void MixMatchMenuManager::OnStart() { Engine::StartRoutine(this, WaitAndLoad(this)); }

// Holds the menu weakly because it may be destroyed while the routine waits between frames.
Engine::Routine MixMatchMenuManager::WaitAndLoad(Engine::Weak<MixMatchMenuManager> self) {
    // The screen's pieces are built in the same frame; the marker says they are all there. The
    // manager's set-up loads the worn pieces, which the highlight shows.
    const auto waiting = [self] {
        const MixMatchManager* owner = self ? self->manager.Get() : nullptr;
        // A destroyed menu ends the wait, and the test after the loop then leaves. Without a
        // manager only the marker is waited for.
        return self && (!Engine::GameObject::FindWithTag(ReadyTag) || (owner && !owner->IsSetUp()));
    };
    while (waiting()) co_await Engine::NextFrame();
    if (!self) co_return;
    self->activeButtons.clear();
    self->unActiveButtons.clear();
    MixMatchManager* owner = self->manager.Get();
    self->charMixer = owner ? owner->currentChar.Get() : nullptr;
    self->charMixerSkeleton = self->charMixer ? self->charMixer->Graphic() : nullptr;
    self->LoadMenu();
    self->_loaded = true;
}

void MixMatchMenuManager::LoadMenu() {
    Engine::SkeletonGraphic* graphic = charMixerSkeleton.Get();
    Engine::Skeleton* skeleton = graphic ? graphic->GetSkeleton() : nullptr;
    if (!skeleton) {
        Engine::Debug::LogWarning("[MixMatchMenuManager] no character skeleton to list pieces of");
        return;
    }
    const std::string category = CharMixer::NameOf(activeMenu);
    for (const Engine::Skin& skin : skeleton->Data().Skins()) {
        if (skin.Name().find(category) == std::string::npos) continue;
        MixAndMatchButton* button = nullptr;
        // Each entry leaves the pool whether or not its button still exists, so the loop ends with
        // a live button or an empty pool.
        while (!button && !unActiveButtons.empty()) {
            button = unActiveButtons.front().Get();
            unActiveButtons.erase(unActiveButtons.begin());
        }
        if (!button) {
            Engine::GameObject* made = Engine::Instantiate(buttonTemplate.Get(), GetTransform());
            button = made ? made->GetComponent<MixAndMatchButton>() : nullptr;
            if (!button) {
                Engine::Debug::LogError("[MixMatchMenuManager] the button template makes no MixAndMatchButton");
                return;
            }
        }
        activeButtons.emplace_back(button);
        button->GetTransform()->SetParent(GetTransform(), false);
        // A layout of the menu shows the buttons in the order of the skins.
        button->GetTransform()->SetAsLastSibling();
        button->itemSkin = skin.Name();
        button->itemType = activeMenu;
        button->skinsSystem = GetComponent<MixMatchManager>();
        button->menuObject = GetGameObject();
    }
    // Runs after the names are assigned, since InitializeButton reads `itemSkin`. A reused button
    // is shown only after that, so it does not appear with its former piece.
    for (const auto& button : activeButtons) {
        if (!button) continue;
        button->InitializeButton();
        button->GetGameObject()->SetActive(true);
    }
    HighLightActiveSkinsButton();
}

void MixMatchMenuManager::HighLightActiveSkinsButton() {
    const CharMixer* mixer = charMixer.Get();
    const std::optional<std::string> worn = mixer ? mixer->UpdateHighLightSkin(activeMenu) : std::nullopt;
    // Without a mixer, or for a category it gives no answer for, `worn` is none and every outline
    // is switched off.
    for (const auto& button : activeButtons)
        if (button && button->outline) button->outline->SetActive(worn && button->itemSkin == *worn);
}

void MixMatchMenuManager::ResetMenu() {
    // Walks backwards: A, B, C enter an empty pool as C, B, A, and the next menu takes C first.
    // LoadMenu therefore moves each button to the end of its siblings to restore the order.
    for (auto it = activeButtons.rbegin(); it != activeButtons.rend(); ++it) {
        if (!*it) continue;
        (*it)->GetGameObject()->SetActive(false);
        unActiveButtons.push_back(*it);
    }
    activeButtons.clear();
    // Switches the shown holder along with the category, so that the next Equip reaches the right
    // one.
    if (MixMatchManager* owner = manager.Get()) owner->SetActiveSkinPiece();
    LoadMenu();
}

void MixMatchMenuManager::ShiftMenu(Engine::Object*, int index) {
    // Any other index, such as 3 for the bag, keeps the current category.
    if (index >= 0 && index <= 2) activeMenu = static_cast<CharMixer::ItemType>(index);
    ResetMenu();
}

} // namespace Veltra
