/*
 * Remembers the scene of the area destroyed last and holds two routines that prepare a game mode.
 * ObtainGameMode reuses an active menu mode or instantiates a template, and leaves either a mode
 * or an error text in a shared result. LoadGameModeFromSlot restores a mode from the active save
 * slot. Both pass their progress on through AreaProgress.
 */
#include "flow/areas/base_area.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "flow/game_modes/menu_game_mode.h"
#include "flow/save/i_storage_object.h"
#include "flow/save/save_slot_ref.h"
#include "flow/settings/game_settings.h"

namespace Veltra {

namespace {
// Kept by the runtime, not by an area, so the scene reference outlives the area that wrote it.
struct LastArea final : Engine::RuntimeService {
    Engine::AssetReference scene;
};

void Fail(std::string& error, std::string message) {
    // Logged first, because the move below empties the message.
    Engine::Debug::LogError(message);
    error = std::move(message);
}
} // namespace

Engine::AssetReference BaseArea::LastAreaScene() {
    const LastArea* last = Engine::Runtime::TryService<LastArea>();
    return last ? last->scene : Engine::AssetReference();
}

void BaseArea::OnDestroy() {
    Engine::Runtime::Service<LastArea>().scene = RootScene();
    Area::OnDestroy();
}

// Parameters are taken by value because a coroutine outlives the call that started it, and
// references could dangle after the first wait.
Engine::Routine BaseArea::ObtainGameMode(Engine::Weak<BaseArea> self, std::string owner, AreaProgress progress,
                                         std::shared_ptr<GameModeResult> result) {
    if (GameMode* current = GameMode::CurrentGameMode()) {
        // An active mode is reused only if it is a menu mode; any other is an error, not something
        // to replace.
        if (!dynamic_cast<MenuGameMode*>(current)) {
            Fail(result->error, owner + " Current GameMode is not active but is not a MenuGameMode.");
            co_return;
        }
        progress.Report(1);
        result->mode = current;
        co_return;
    }
    const GameSettings* settings = GameSettings::Instance();
    if (!settings) {
        Fail(result->error, owner + " Failed to find GameSettings");
        co_return;
    }
    // These two carry the play area's prefix for every kind of area.
    const bool useOverride = self->_overrideGameModeEnabled;
    if (useOverride && !self->_overrideGameMode.RuntimeKeyIsValid()) {
        Fail(result->error, "[PlayArea] override game mode enabled but asset reference is null.");
        co_return;
    }
    // The default template matters only without an override, so a missing default does not fail an
    // area that brings its own.
    if (!useOverride && !settings->defaultGameMode.RuntimeKeyIsValid()) {
        Fail(result->error, "[PlayArea] GameSettings must reference a default game mode if one is not already active.");
        co_return;
    }
    const Engine::AssetReference& modeTemplate = useOverride ? self->_overrideGameMode : settings->defaultGameMode;
    auto made = Engine::Addressables::InstantiateAsync(modeTemplate.runtimeKey);
    while (!made.IsDone()) {
        progress.Report(made.PercentComplete());
        co_await Engine::NextFrame();
    }
    progress.ReportStageDoneIfShort();
    Engine::GameObject* object = made.Result();
    // Null both when instantiation failed and when the root lacks the component; the message below
    // tells the two apart.
    GameMode* mode = object ? object->GetComponent<GameMode>() : nullptr;
    if (!mode) {
        Fail(result->error, owner + " the game mode template " + modeTemplate.runtimeKey + " gave no GameMode: " +
                          (object ? std::string("its root has none") : made.Error()));
        co_return;
    }
    result->mode = mode;
}

Engine::Routine BaseArea::LoadGameModeFromSlot(Engine::Weak<BaseArea> self, Engine::Weak<GameMode> gameMode,
                                               AreaProgress progress, Quillfen::OvistatContext context) {
    auto* storable = dynamic_cast<IStorageObject*>(gameMode.Get());
    const SaveSlotRef slot = SaveSlotRef::Active();
    // A mode that cannot be stored, or no active slot, is not an error: there is simply nothing to
    // restore.
    if (!storable || !slot) co_return;
    // Lives in the coroutine's frame, so it spans the awaited load and ends with the routine.
    SaveSlotStateScope loading(slot, SaveSlot::SlotState::Loading);
    Engine::Promise<void> loaded = storable->Load(slot->Storage()->GetChunk("__game_mode"), self.Get(), context);
    progress.Follow(loaded);
    co_await loaded;
}

} // namespace Veltra
