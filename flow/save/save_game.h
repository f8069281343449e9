#pragma once

// The only writer of slot files. A save brings the active slot's container up to date (the
// current game mode into "__game_mode", then the current area's actors and list) and writes it
// to the slot's file, holding the saving pause tag on the game mode meanwhile.
//
//     Promise<void> saved = saveGame->Save();   // pending: the work starts next frame
//     saved.Then([] { ... the file is on disk ... });
//
// Saves run one at a time across the run: one asked for while another runs waits for it and
// then writes the later state. The promise is rejected, with the logged message, when nothing
// could be written (no save manager or active slot, a failed write); the saving tag is removed
// and the slot is idle again on every way out.

#include "engine/async/promise.h"
#include "engine/core/component.h"
#include "flow/save/save_slot_ref.h"

#include <cstdint>

namespace Veltra {

namespace Tags {
class Tag;
}
class AreaCollection;
class GameMode;
class GameModeCollection;

class SaveGame : public Engine::Component {
public:
    // Set in the editor.
    // Its first active and enabled member is the current area.
    Engine::Weak<AreaCollection> _areas;
    // Its first active and enabled member is the current game mode.
    Engine::Weak<GameModeCollection> _gameModes;
    // Must be among the game mode's pausable tags.
    Engine::Weak<Tags::Tag> _savingTag;

    virtual Engine::Promise<void> Save();

    // Whether a save is running or waiting anywhere in this run.
    static bool AnySaveInProgress();
    // How many saves of this run were rejected (nothing written, or the write failed).
    static int FailedSaveCount();

private:
    static Engine::Routine SaveRoutine(Engine::Weak<SaveGame> self, Engine::Promise<void> promise);
    static Engine::Routine SaveGameModeStep(Engine::Weak<SaveGame> self, Engine::Weak<GameMode> gameMode,
                                            SaveSlotRef slot);
    static Engine::Routine SaveAreaStep(Engine::Weak<SaveGame> self, SaveSlotRef slot);
};

} // namespace Veltra
