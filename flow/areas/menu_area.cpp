/*
 * Brings a menu scene to a usable state: it obtains a game mode, runs the area's load step if a
 * save slot is to be loaded, sets the mode up, and finally puts the menu screen on the root UI's
 * layers. InitializeRoutine drives these steps one after another, awaiting each, and reports
 * through the promise that InitializeArea returned. The area itself stores no data, so its own
 * load and save resolve at once, while a game mode that can be stored is still loaded from the
 * active slot.
 */
#include "flow/areas/menu_area.h"

#include "core/timing/ovistat.h"
#include "engine/assets/object_template.h"
#include "engine/core/log.h"
#include "engine/input/input_actions.h"
#include "engine/ui/canvas.h"
#include "flow/game_modes/game_mode.h"
#include "flow/loading/loading_command.h"
#include "flow/save/i_storage_object.h"
#include "flow/save/save_slot_ref.h"
#include "flow/save/storage_container.h"
#include "ui/layers/layered_ui.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/root/root_ui.h"

namespace Veltra {

using Engine::Debug;
using Quillfen::Ovistat;

namespace {
// Gives callers that wait for a load or save an already settled promise, so they need no special
// case for an area with nothing to do.
Engine::Promise<void> ResolvedNow() {
    Engine::Promise<void> promise;
    promise.Resolve();
    return promise;
}
} // namespace

Engine::Promise<void> MenuArea::InitializeArea(Loading::LoadingCommand* command) {
    Engine::Promise<void> promise;
    // Reduced to a flag here, so the routine, which runs on after this call, keeps no pointer to
    // the command. A null command counts as no save to load.
    const bool loadFromSaveSlot = command && command->loadFromSaveSlot;
    Engine::RoutineHandle routine = Engine::StartRoutine(this, InitializeRoutine(this, promise, loadFromSaveSlot));
    // An area that goes while it initialises must not hold the loading screen up for good.
    if (promise.IsPending()) promise.BindToRoutine(routine);
    return promise;
}

Engine::Promise<void> MenuArea::LoadFromSaveSlot(SaveSlot* saveSlot) {
    // Called for its side effect; the returned chunk is not needed. Without a slot or storage the
    // step is skipped and the promise still resolves.
    if (saveSlot && saveSlot->Storage()) GetStorageChunk(*saveSlot->Storage());
    return ResolvedNow();
}

Engine::Promise<void> MenuArea::SaveToSaveSlot(SaveSlot* /*saveSlot*/) { return ResolvedNow(); }

Engine::Routine MenuArea::InitializeRoutine(Engine::Weak<MenuArea> self, Engine::Promise<void> promise,
                                            bool loadFromSaveSlot) {
    auto context = Ovistat::OpenNewTimerContext("MenuArea_InitializeArea");
    AreaProgress progress(promise);

    // When no save is loaded this is the only stage, so progress goes from 0.3 straight to the
    // closing report of 1.
    progress.BeginStage(0.3f);
    auto obtained = std::make_shared<GameModeResult>();
    // Read before ObtainGameMode runs, because afterwards a current mode may exist and the
    // creation would go untimed.
    const bool creating = !GameMode::CurrentGameMode();
    auto creatingContext = creating ? Ovistat::OpenNewTimerContext("MenuArea_CreateCurrentGameMode")
                                    : Quillfen::OvistatContext();
    Engine::RoutineHandle obtaining = Engine::StartRoutine(self.Get(), ObtainGameMode(self, "[MenuArea]", progress, obtained));
    co_await obtaining;
    if (creating) Ovistat::CloseTimerContext(creatingContext);
    if (!obtained->error.empty()) {
        // The loading screen waits for this promise: a configuration error must end it.
        promise.Reject(obtained->error);
        co_return;
    }
    progress.EndStage();

    if (loadFromSaveSlot && SaveSlotRef::Active()) {
        Engine::RoutineHandle loading = Engine::StartRoutine(self.Get(), LoadAreaStep(self, progress));
        co_await loading;
    }
    // No mode and no error is a valid outcome: the setup is skipped and the area still finishes.
    if (obtained->mode) {
        Engine::RoutineHandle settingUp =
            Engine::StartRoutine(self.Get(), SetUpGameModeStep(self, obtained->mode, progress, loadFromSaveSlot));
        co_await settingUp;
    }
    // The finish hook runs before the promise resolves, the menu screen is made after it. Code
    // that reacts to the promise must not count on the menu being on the layer stack yet.
    self->OnAreaLoadFinished();
    promise.ReportProgress(1);
    promise.Resolve();
    Debug::Log("[MenuArea] loading resolved. Setting up UI...");
    self->RegisterMenuUI();
    Ovistat::CloseTimerContext(context);
}

Engine::Routine MenuArea::LoadAreaStep(Engine::Weak<MenuArea> self, AreaProgress progress) {
    progress.BeginStage(0.4f);
    auto context = Ovistat::OpenNewTimerContext("MenuArea_LoadFromSaveSlot");
    co_await Engine::NextFrame();
    // Looked up again because a frame has passed since InitializeRoutine checked for an active
    // slot.
    const SaveSlotRef slot = SaveSlotRef::Active();
    if (!slot) co_return;
    Debug::Log("[MenuArea] Sending area loading events...");
    Engine::Promise<void> loaded = self->LoadFromSaveSlot(slot.Get());
    progress.Follow(loaded);
    co_await loaded;
    progress.EndStage();
    // Called only once the load has been awaited, so overrides of the hook can rely on
    // LoadFromSaveSlot having ended.
    self->OnAreaLoadedFromSaveSlot(slot.Get());
    Ovistat::CloseTimerContext(context);
}

Engine::Routine MenuArea::SetUpGameModeStep(Engine::Weak<MenuArea> self, Engine::Weak<GameMode> gameMode,
                                            AreaProgress progress, bool loadFromSaveSlot) {
    auto context = Ovistat::OpenNewTimerContext("MenuArea_InitializeGameMode");
    // The mode is initialised first, then told of the area, and only then loaded from the slot, so
    // saved state is applied to a mode that has already started.
    gameMode->Initialize("");
    gameMode->StartArea(self.Get());
    // A menu area creates no player controller.
    if (dynamic_cast<IStorageObject*>(gameMode.Get()) && loadFromSaveSlot && SaveSlotRef::Active()) {
        progress.BeginStage(0.3f);
        Engine::RoutineHandle loading = Engine::StartRoutine(
            self.Get(), LoadGameModeFromSlot(self, gameMode, progress, Ovistat::OpenNewTimerContext("MenuArea_InitializeArea")));
        co_await loading;
        progress.EndStage();
    }
    Ovistat::CloseTimerContext(context);
}

void MenuArea::RegisterMenuUI() {
    auto context = Ovistat::OpenNewTimerContext("MenuArea_RegisterUI");
    ShowMenuScreen(_menuTemplate.Get());
    Ovistat::CloseTimerContext(context);
}

// Does nothing without a root UI. A null template still gets the input player registered, but no
// screen is made.
void MenuArea::ShowMenuScreen(const Engine::ObjectTemplate* menuTemplate) {
    UI::RootUI* root = UI::RootUI::Exists() ? UI::RootUI::Instance() : nullptr;
    if (!root) return;
    // A player registered earlier is kept. Otherwise the first action player is used, or the
    // system player when the count is 0.
    if (!root->InputPlayer())
        root->RegisterInputPlayer(Engine::ActionPlayers::Count() > 0 ? Engine::ActionPlayers::GetPlayer(0)
                                                                     : Engine::ActionPlayers::SystemPlayer());
    UI::LayeredUIController* layers = root->LayeredController();
    // Stays null when there is no layer controller, so the canvas test below also protects the
    // uses of layers.
    Engine::Canvas* canvas = layers ? layers->RootCanvas() : nullptr;
    if (menuTemplate && canvas) {
        Debug::Log("[MenuArea] Instantiating menu UI...");
        Engine::GameObject* made = Engine::Instantiate(menuTemplate, canvas->GetTransform());
        if (auto* menu = made ? made->GetComponent<UI::LayeredUI>() : nullptr) {
            // The screen is registered with the controller before it is activated there.
            layers->RegisterLayer(menu);
            layers->ActivateLayer(menu, -1);
        } else {
            Debug::LogError("[MenuArea] the menu template " + menuTemplate->GetName() + " has no LayeredUI at its root");
        }
    }
}

} // namespace Veltra
