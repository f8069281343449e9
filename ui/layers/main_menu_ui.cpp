/*
 * Sets the play button from a flag in the active save slot when the layer starts, then answers the
 * menu's taps. The movies tap loads a scene directly and the credits tap just raises an event,
 * while the downloads tap starts a coroutine that waits for the parental gate before it freezes
 * the skeletons and raises its event. ReadPlayDisabled is static and keeps no state, so other
 * layers can read the same flag through it.
 */
#include "ui/layers/main_menu_ui.h"

#include "actors/drag/hoistel_config.h"
#include "core/timing/ovistat.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/button.h"
#include "flow/save/save_manager.h"
#include "flow/save/save_slot.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "media/parental/parental_gate_popup_ui.h"

namespace Veltra::UI {

using Engine::Debug;

void MainMenuUI::OnStart() {
    Studio::Brackwell::Hoistel::Data::HoistelConfig::Init(dragConfig.Get());
    Quillfen::Ovistat::CloseTimerContext("SplashScreen_To_MainMenu_Playable");
    bool disabled = false;
    // With no readable flag, the button and its pulse keep the state they already have.
    if (!ReadPlayDisabled(playDisabledKey, disabled)) return;
    if (Engine::Button* play = playButton.Get()) play->SetInteractable(!disabled);
    if (Engine::Component* pulse = playButtonPulse.Get()) pulse->SetEnabled(!disabled);
}

void MainMenuUI::OnMyMoviesPushed(const std::string& sceneName) {
    if (!Engine::Scenes::Exists(sceneName)) {
        Debug::LogError("[MainMenuUI] there is no scene \"" + sceneName + "\" to open");
        return;
    }
    Engine::Scenes::Load(sceneName, Engine::LoadSceneMode::Single);
}

void MainMenuUI::OnDownloadsClicked() {
    // A second tap while the gate is up asks nothing new.
    if (_gate.IsRunning()) return;
    // The handle is kept so that IsRunning can turn away further taps until this routine ends.
    _gate = Engine::StartRoutine(this, GotoParentAreaAfterParentalGate(this));
}

void MainMenuUI::OnCreditsClicked() { onCreditsClicked.Invoke(); }

void MainMenuUI::PauseAnimationsWhenLeaving() {
    for (const Engine::Weak<Engine::SkeletonGraphic>& skeleton : skeletons)
        if (skeleton) skeleton->timeScale = 0;
}

bool MainMenuUI::ReadPlayDisabled(std::string_view key, bool& disabled) {
    SaveManager* saves = SaveManager::Exists() ? SaveManager::Instance() : nullptr;
    SaveSlot* slot = saves ? saves->ActiveSlot() : nullptr;
    StorageContainer* storage = slot ? slot->Storage() : nullptr;
    if (!storage) return false;
    std::shared_ptr<StorageChunk> chunk;
    std::string name;
    if (!storage->TryGetChunkFromPath(key, chunk, name) || !chunk) return false;
    disabled = chunk->GetBool(name, false);
    return true;
}

Engine::Routine MainMenuUI::GotoParentAreaAfterParentalGate(Engine::Weak<MainMenuUI> self) {
    // Shared with the asking routine, which reports the answer through it while this one is
    // suspended; it stays false unless the gate is passed.
    auto passed = std::make_shared<bool>(false);
    Engine::RoutineHandle asking = Engine::StartRoutine(self.Get(), ParentalGatePopupUI::AskAndWait(passed));
    co_await asking;
    if (!*passed || !self) co_return;
    self->PauseAnimationsWhenLeaving();
    self->onParentalGatePassed.Invoke();
}

} // namespace Veltra::UI
