#include "flow/save/save_on_quit.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/area_switch.h"
#include "flow/areas/make_character_area.h"
#include "flow/areas/play_area.h"
#include "flow/save/save_game.h"

namespace Veltra {

bool SaveOnQuit::QuitAndFinishSaving(Engine::Runtime& runtime) {
    // A save already running when the quit comes counts too: the program ends with its outcome.
    const int failedBefore = SaveGame::FailedSaveCount();
    runtime.Quit();
    int frames = 0;
    for (; frames < kMaxQuitFrames && SaveGame::AnySaveInProgress(); ++frames) runtime.Step(1.0 / 60.0);
    if (SaveGame::AnySaveInProgress()) {
        Engine::Debug::LogError("[SaveOnQuit] the save did not end within " + std::to_string(kMaxQuitFrames) +
                                " frames of quitting");
        return false;
    }
    return SaveGame::FailedSaveCount() == failedBefore;
}

void SaveOnQuit::OnApplicationQuit() {
    SaveGame* saveGame = GetComponent<SaveGame>();
    if (!saveGame) {
        Engine::Debug::LogError("[SaveOnQuit] " + GetGameObject()->GetName() + " has no SaveGame to save with");
        return;
    }
    AreaCollection* areas = saveGame->_areas.Get();
    Area* area = areas ? areas->FirstActiveAndEnabled() : nullptr;
    // What the character maker dressed is in the slot's memory only until a save writes it.
    const bool keepsPlay = dynamic_cast<PlayArea*>(area) || dynamic_cast<MakeCharacterArea*>(area);
    // A play area still restoring would write its half-restored actors over the save; a save
    // already running (leaving the area) writes the same state.
    if (!keepsPlay || internal::LoadInProgress() || SaveGame::AnySaveInProgress()) return;
    Engine::Debug::Log("[SaveOnQuit] saving the play area before the program ends");
    saveGame->Save();
}

} // namespace Veltra
