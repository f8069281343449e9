#include "flow/save/save_game.h"

#include "flow/areas/area_collection.h"
#include "flow/game_modes/game_mode_collection.h"
#include "core/tags/tag.h"
#include "core/timing/ovistat.h"
#include "engine/app/application.h"
#include "engine/async/worker_thread.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "flow/areas/area.h"
#include "flow/game_modes/game_mode.h"
#include "flow/save/i_storage_object.h"
#include "flow/save/save_manager.h"
#include "flow/save/save_slot_ref.h"
#include "flow/save/slot_file.h"
#include "flow/save/storage_container.h"

#include <algorithm>
#include <deque>
#include <optional>

namespace Veltra {

using Engine::Debug;
using Quillfen::Ovistat;

namespace {

const char* const kGameModeChunk = "__game_mode";

// Saves in the order they were asked for: each waits until its turn is at the front.
struct SaveLine final : Engine::RuntimeService {
    std::deque<std::uint64_t> waiting;
    std::uint64_t next = 1;
    int failed = 0;
};

// Leaves the line however the routine ends (finished, failed, or stopped with its object).
class TurnInLine {
public:
    TurnInLine() {
        auto& line = Engine::Runtime::Service<SaveLine>();
        _turn = line.next++;
        line.waiting.push_back(_turn);
    }
    TurnInLine(const TurnInLine&) = delete;
    TurnInLine& operator=(const TurnInLine&) = delete;
    ~TurnInLine() {
        if (auto* line = Engine::Runtime::TryService<SaveLine>()) std::erase(line->waiting, _turn);
    }
    bool IsFront() const {
        const auto* line = Engine::Runtime::TryService<SaveLine>();
        return !line || line->waiting.empty() || line->waiting.front() == _turn;
    }

private:
    std::uint64_t _turn = 0;
};

// The tag comes off the mode it was put on, also when the save fails.
class SavingTagHold {
public:
    SavingTagHold(GameMode* mode, Tags::Tag* tag) : _mode(mode), _tag(tag) {
        if (mode) mode->SetPauseTag(tag);
    }
    SavingTagHold(const SavingTagHold&) = delete;
    SavingTagHold& operator=(const SavingTagHold&) = delete;
    ~SavingTagHold() {
        if (GameMode* mode = _mode.Get()) mode->RemovePauseTag(_tag.Get());
    }

private:
    Engine::Weak<GameMode> _mode;
    Engine::Weak<Tags::Tag> _tag;
};

// Starts the write of the slot's container to its file off the main thread; none (logged) when
// there is nothing to write or the write is refused.
std::shared_ptr<const StorageContainer::BackgroundSave> StartSlotWrite(SaveSlotRef slotRef) {
    SaveManager* saveManager = SaveManager::Instance();
    SaveSlot* slot = slotRef.Get();
    if (!saveManager || !slot || !slot->Storage()) {
        Debug::LogError("[SaveGame] the save slot went before its file was written");
        return nullptr;
    }
    const std::string path = saveManager->GetPersistentPath(slot->SlotIndex());
    // Also refused over a slot file this run could not read, which stays as it was.
    auto writing = SlotFile::StartWrite(*slot->Storage(), path);
    if (!writing) Debug::LogError("[SaveGame] could not write " + path);
    return writing;
}

// Until the write is done. Headless runs take it up at the next frame, waiting for it there if
// need be, so that a replayed session ends its save at the same frame on any machine; a window
// looks each frame.
Engine::Routine WaitForWrite(std::shared_ptr<Engine::WorkerJob> job) {
    if (Engine::Application::IsHeadless()) {
        co_await Engine::NextFrame();
        job->Wait();
        co_return;
    }
    auto done = Engine::WaitUntil([job] { return job->IsDone(); });
    co_await done;
}

} // namespace

Engine::Promise<void> SaveGame::Save() {
    Engine::Promise<void> promise;
    Engine::RoutineHandle routine = Engine::StartRoutine(this, SaveRoutine(this, promise));
    // A save whose object goes must not leave its caller waiting for ever.
    if (promise.IsPending()) promise.BindToRoutine(routine);
    promise.Catch([](const std::string&) { ++Engine::Runtime::Service<SaveLine>().failed; });
    return promise;
}

bool SaveGame::AnySaveInProgress() {
    const auto* line = Engine::Runtime::TryService<SaveLine>();
    return line && !line->waiting.empty();
}

int SaveGame::FailedSaveCount() {
    const auto* line = Engine::Runtime::TryService<SaveLine>();
    return line ? line->failed : 0;
}

Engine::Routine SaveGame::SaveRoutine(Engine::Weak<SaveGame> self, Engine::Promise<void> promise) {
    // In line from the start, which runs inside Save(): saves take their turns in the order asked.
    TurnInLine place;
    co_await Engine::NextFrame();
    if (!place.IsFront()) {
        auto myTurn = Engine::WaitUntil([&place] { return place.IsFront(); });
        co_await myTurn;
    }
    if (!self) co_return;
    auto context = Ovistat::OpenNewTimerContext("SaveGame_SaveToDisk");

    GameMode* gameMode = GameMode::GetFirstEnabledGameMode(self->_gameModes.Get());
    if (!gameMode) Debug::LogWarning("[SaveGame] no current game mode: saving without its chunk");
    SaveManager* saveManager = SaveManager::Instance();
    SaveSlot* slot = saveManager ? saveManager->ActiveSlot() : nullptr;
    if (!slot) {
        const std::string message = saveManager ? "[SaveGame] no active save slot: nothing saved"
                                                : "[SaveGame] no SaveManager: nothing saved";
        Debug::LogError(message);
        Ovistat::CloseTimerContext(context);
        promise.Reject(message);
        co_return;
    }
    const SaveSlotRef slotRef(slot);
    // Ended before the promise settles: whoever it tells finds the game going again.
    std::optional<SavingTagHold> paused(std::in_place, gameMode, self->_savingTag.Get());

    Engine::RoutineHandle gameModeSaved = Engine::StartRoutine(self.Get(), SaveGameModeStep(self, gameMode, slotRef));
    co_await gameModeSaved;
    Engine::RoutineHandle areaSaved = Engine::StartRoutine(self.Get(), SaveAreaStep(self, slotRef));
    co_await areaSaved;

    auto write = Ovistat::OpenNewTimerContext("SaveGame_SaveToDisk_Write");
    // Kept for the outcome: the slot may go while the file is written.
    const std::shared_ptr<StorageContainer> storage = slotRef ? slotRef->StoragePointer() : nullptr;
    const std::shared_ptr<const StorageContainer::BackgroundSave> writing = StartSlotWrite(slotRef);
    bool written = false;
    if (writing) {
        // Saves stay in line meanwhile: the next one writes only after this one is on disk.
        Engine::RoutineHandle waited = Engine::StartRoutine(self.Get(), WaitForWrite(writing->job));
        co_await waited;
        written = SlotFile::FinishWrite(*storage, *writing);
        if (!written) Debug::LogError("[SaveGame] could not write " + writing->path);
    }
    Ovistat::CloseTimerContext(write);
    Ovistat::CloseTimerContext(context);
    paused.reset();
    if (!written) {
        promise.Reject("[SaveGame] the slot file could not be written");
        co_return;
    }
    promise.Resolve();
}

Engine::Routine SaveGame::SaveGameModeStep(Engine::Weak<SaveGame> self, Engine::Weak<GameMode> gameMode,
                                           SaveSlotRef slotRef) {
    auto* storable = dynamic_cast<IStorageObject*>(gameMode.Get());
    SaveSlot* slot = slotRef.Get();
    if (!storable || !slot) co_return;
    auto context = Ovistat::OpenNewTimerContext("SaveGame_SaveToDisk_StorageGameMode");
    SaveSlotStateScope saving(slotRef, SaveSlot::SlotState::Saving);
    // Rejected or not, whatever the mode wrote by then is saved.
    Engine::Promise<void> saved = storable->Save(slot->Storage()->GetChunk(kGameModeChunk), self.Get(), context);
    co_await saved;
    Ovistat::CloseTimerContext(context);
}

Engine::Routine SaveGame::SaveAreaStep(Engine::Weak<SaveGame> self, SaveSlotRef slotRef) {
    AreaCollection* areas = self ? self->_areas.Get() : nullptr;
    Area* area = areas ? areas->FirstActiveAndEnabled() : nullptr;
    SaveSlot* slot = slotRef.Get();
    if (!area || !slot) co_return;
    auto context = Ovistat::OpenNewTimerContext("SaveGame_SaveToDisk_SaveArea");
    SaveSlotStateScope saving(slotRef, SaveSlot::SlotState::Saving);
    Engine::Promise<void> saved = area->SaveToSaveSlot(slot);
    co_await saved;
    Ovistat::CloseTimerContext(context);
}

} // namespace Veltra
