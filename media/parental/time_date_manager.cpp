#include "media/parental/time_date_manager.h"

#include "engine/core/date_text.h"
#include "engine/core/log.h"
#include "flow/save/save_manager.h"

#include <chrono>

namespace Veltra {

namespace {
const char* const kChunk = "__Time_and_Date";
const char* const kLastSave = "_Last_Time_Save";
const char* const kPlayedToday = "TimePlayedToday";

bool IsMonday(Engine::DateTime time) {
    using namespace std::chrono;
    return weekday{floor<days>(time)} == Monday;
}
} // namespace

void TimeDateManager::Initialize() {
    currentEntryTime = currentTime = Engine::Time::UtcNow();
    SaveManager* saveManager = SaveManager::Instance();
    SaveSlot* slot = saveManager ? saveManager->ActiveSlot() : nullptr;
    if (!slot) {
        Engine::Debug::LogError("[TimeDateManager] needs a save manager with an active slot");
        return;
    }
    lastSaveIndex = slot->SlotIndex();
    StorageContainer& storage = *slot->Storage();
    if (storage.HasChunk(kChunk)) {
        auto chunk = storage.GetChunk(kChunk);
        std::string text = chunk->HasKey(kLastSave) ? chunk->GetString(kLastSave) : std::string();
        previousLogOutTime = Engine::DateText::ParseExact(text, "G").value_or(Engine::DateText::MinValue());
        timePlayedToday = chunk->HasKey(kPlayedToday) ? chunk->GetFloat(kPlayedToday) : 0.0f;
        if (Engine::DateText::ToCivil(currentTime).day != Engine::DateText::ToCivil(previousLogOutTime).day) {
            if (auto* dayPassed = _onDayPassed.Get()) dayPassed->Raise(this);
            if (IsMonday(currentTime))
                if (auto* weekPassed = _onWeekPassed.Get()) weekPassed->Raise(this);
        }
    } else {
        timePlayedToday = 0;
        timePlayedThisSession = 0;
        previousLogOutTime = currentEntryTime;
        SaveTime();
    }
}

void TimeDateManager::SaveTime() {
    SaveManager* saveManager = SaveManager::Instance();
    SaveSlot* slot = saveManager ? saveManager->GetSlot(lastSaveIndex) : nullptr;
    if (!slot) return;
    auto chunk = slot->Storage()->GetChunk(kChunk);
    chunk->SetFloat(kPlayedToday, timePlayedToday);
    chunk->SetString(kLastSave, Engine::DateText::Format(currentTime, "G"));
}

void TimeDateManager::OnUpdate() {
    if (lastSaveIndex < 0) return;
    currentTime = Engine::Time::UtcNow();
    // From the session's own start: the last save may be days old.
    timePlayedThisSession = std::chrono::duration<double>(currentTime - currentEntryTime).count();
}

} // namespace Veltra
