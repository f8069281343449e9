/*
 * Ends the program, or stores both limits as off in the active slot and has the time-and-date
 * manager reread them, so that a limit in force lets go in the same run.
 */
#include "media/parental/quit_game.h"

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "flow/save/save_manager.h"
#include "flow/save/save_slot.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "media/parental/time_date_manager.h"

namespace Veltra {

void QuitGame::QuitApp() { Engine::Application::Quit(); }

void QuitGame::CnacelPerentLock() {
    SaveManager* saves = SaveManager::Exists() ? SaveManager::Instance() : nullptr;
    SaveSlot* slot = saves ? saves->ActiveSlot() : nullptr;
    if (!slot) {
        Engine::Debug::LogError("[QuitGame] no active slot to switch the limits off in");
        return;
    }
    auto zone = slot->Storage()->GetChunk(TimeDateManager::kParentZone);
    // Only the switches change; the stored bedtime and hours stay for when a limit is turned on
    // again.
    zone->SetBool("BedTimeToggle", false);
    zone->SetBool("MaxPlayTimeToggle", false);
    if (TimeDateManager* manager = TimeDateManager::Instance()) manager->ReloadPerentData();
}

} // namespace Veltra
