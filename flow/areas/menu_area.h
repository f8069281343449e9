#pragma once

// The area of a menu scene (main menu, map, character maker): it keeps no actors in the save,
// makes sure a game mode exists and is loaded, then puts the scene's menu screen on the layer
// stack of the root UI.

#include "flow/areas/base_area.h"

namespace Engine {
class ObjectTemplate;
}

namespace Veltra {

class MenuArea : public BaseArea {
public:
    // Set in the editor: the menu screen, a template whose root carries a UI::LayeredUI.
    Engine::Weak<Engine::ObjectTemplate> _menuTemplate;

    // Progress in stages: game mode 0.3, area load 0.4, game-mode load 0.3. A game-mode
    // configuration error is logged and rejects the promise; no menu screen is made then.
    Engine::Promise<void> InitializeArea(Loading::LoadingCommand* command) override;
    // Only makes sure the area chunk exists; resolves at once.
    Engine::Promise<void> LoadFromSaveSlot(SaveSlot* saveSlot) override;
    // Writes nothing; resolves at once.
    Engine::Promise<void> SaveToSaveSlot(SaveSlot* saveSlot) override;

    // Puts `menuTemplate` on the root UI's layer stack; also for a menu scene loaded straight,
    // without the hub.
    static void ShowMenuScreen(const Engine::ObjectTemplate* menuTemplate);

private:
    static Engine::Routine InitializeRoutine(Engine::Weak<MenuArea> self, Engine::Promise<void> promise,
                                             bool loadFromSaveSlot);
    static Engine::Routine LoadAreaStep(Engine::Weak<MenuArea> self, AreaProgress progress);
    static Engine::Routine SetUpGameModeStep(Engine::Weak<MenuArea> self, Engine::Weak<GameMode> gameMode,
                                             AreaProgress progress, bool loadFromSaveSlot);
    void RegisterMenuUI();
};

} // namespace Veltra
