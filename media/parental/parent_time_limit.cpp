/*
 * Moves the bedtime and the daily hours between the settings controls and the active slot's chunk.
 * OnStart fills the controls from what is stored. Each handler then checks or reads its own
 * control, writes the chunk and calls Reload last, so that the running limits follow at once. The
 * chunk is looked up anew on each call and not kept, so a change of active slot is followed.
 */
#include "media/parental/parent_time_limit.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/input_field.h"
#include "flow/save/save_manager.h"
#include "flow/save/save_slot.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "media/parental/time_date_manager.h"
#include "ui/root/slide_toggle_button.h"

#include <charconv>
#include <memory>
#include <optional>
#include <string>

namespace Veltra {

namespace {

// TimeDateManager spells these keys out again, and QuitGame the two toggles, so a key renamed here
// alone would cut them off from the settings.
const char* const kBedTimeHour = "BedTimeHour";
const char* const kBedTimeMin = "BedTimeMin";
const char* const kMaxPlayTime = "MaxPlayTime";
const char* const kBedTimeToggle = "BedTimeToggle";
const char* const kMaxPlayTimeToggle = "MaxPlayTimeToggle";

// "ParentZone" of the active slot, made when missing; none without an active slot.
std::shared_ptr<StorageChunk> Zone() {
    SaveManager* saves = SaveManager::Exists() ? SaveManager::Instance() : nullptr;
    SaveSlot* slot = saves ? saves->ActiveSlot() : nullptr;
    if (!slot) {
        Engine::Debug::LogError("[ParentTimeLimit] no active slot for the limits");
        return nullptr;
    }
    return slot->Storage()->GetChunk(TimeDateManager::kParentZone);
}

// Takes the text only when the number fills it: "7" gives 7, while "7h", " 7" and an empty field
// give none. "-3" does parse, so callers check the range themselves.
std::optional<int> Whole(const Engine::InputField* field) {
    if (!field) return std::nullopt;
    const std::string& text = field->GetText();
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || stop != text.data() + text.size()) return std::nullopt;
    return value;
}

// The manager works from its own copy of the settings, so a write to the chunk has no effect on
// the limits until this reread.
void Reload() {
    if (TimeDateManager* manager = TimeDateManager::Instance()) manager->ReloadPerentData();
}

} // namespace

void ParentTimeLimit::OnStart() {
    std::shared_ptr<StorageChunk> zone = Zone();
    if (!zone) return;
    // Hour and minute count only as a pair: with one of them missing, both fields stay as they
    // are.
    if (zone->HasKey(kBedTimeHour) && zone->HasKey(kBedTimeMin)) {
        if (Engine::InputField* hour = bedTimeHour.Get()) hour->SetText(std::to_string(zone->GetInt(kBedTimeHour)));
        if (Engine::InputField* minute = bedTimeMin.Get()) minute->SetText(std::to_string(zone->GetInt(kBedTimeMin)));
    }
    if (zone->HasKey(kMaxPlayTime))
        if (Engine::InputField* hours = maxPlayTime.Get()) hours->SetText(std::to_string(zone->GetInt(kMaxPlayTime)));
    if (zone->HasKey(kMaxPlayTimeToggle))
        if (UI::SlideToggleButton* toggle = maxPlayTimeActive.Get()) toggle->SetIsOn(zone->GetBool(kMaxPlayTimeToggle));
    if (zone->HasKey(kBedTimeToggle))
        if (UI::SlideToggleButton* toggle = bedTimeActive.Get()) toggle->SetIsOn(zone->GetBool(kBedTimeToggle));
}

void ParentTimeLimit::UpdateBedTime() {
    const std::optional<int> hour = Whole(bedTimeHour.Get()), minute = Whole(bedTimeMin.Get());
    // The empty cases are tested first, so that no missing number is dereferenced. 23:59 is the
    // latest time taken; 24:00 is refused.
    if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59) {
        ShowError();
        return;
    }
    std::shared_ptr<StorageChunk> zone = Zone();
    if (!zone) return;
    zone->SetInt(kBedTimeHour, *hour);
    zone->SetInt(kBedTimeMin, *minute);
    Reload();
}

void ParentTimeLimit::SetMaxPlayTime() {
    const std::optional<int> hours = Whole(maxPlayTime.Get());
    // A negative limit would hold at once, and for good.
    if (!hours || *hours < 0) {
        ShowError();
        return;
    }
    std::shared_ptr<StorageChunk> zone = Zone();
    if (!zone) return;
    zone->SetInt(kMaxPlayTime, *hours);
    Reload();
}

void ParentTimeLimit::ToggleSetBedTime() {
    std::shared_ptr<StorageChunk> zone = Zone();
    if (!zone) return;
    // Either half missing rewrites both, so a stored hour 21 without a minute becomes 22:00, not
    // 21:00.
    if (!zone->HasKey(kBedTimeHour) || !zone->HasKey(kBedTimeMin)) {
        zone->SetInt(kBedTimeHour, kDefaultBedTimeHour);
        zone->SetInt(kBedTimeMin, kDefaultBedTimeMin);
    }
    const UI::SlideToggleButton* toggle = bedTimeActive.Get();
    // A toggle that is gone is stored as off.
    zone->SetBool(kBedTimeToggle, toggle && toggle->IsOn());
    Reload();
}

void ParentTimeLimit::ToggleMaxPlayTime() {
    std::shared_ptr<StorageChunk> zone = Zone();
    if (!zone) return;
    // Only a missing key gets the default; a stored value, 0 included, stays.
    if (!zone->HasKey(kMaxPlayTime)) zone->SetInt(kMaxPlayTime, kDefaultMaxPlayTime);
    const UI::SlideToggleButton* toggle = maxPlayTimeActive.Get();
    zone->SetBool(kMaxPlayTimeToggle, toggle && toggle->IsOn());
    Reload();
}

void ParentTimeLimit::ShowError() {
    if (Engine::GameObject* error = errorPopUp.Get()) error->SetActive(true);
}

} // namespace Veltra
