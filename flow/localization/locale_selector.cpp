/*
 * Chooses a language at start, from the slot's chunk if it holds a usable index and otherwise from
 * the device, and steps through the languages on request. Each of these ends in the same change
 * routine, which waits for the localisation package, checks the index, selects the locale and
 * stores the index. The chunk is fetched once at start; without it a language can still be
 * applied, but not stored or stepped through.
 */
#include "flow/localization/locale_selector.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "flow/loading/loading_ui.h"
#include "flow/save/save_manager.h"

#include <algorithm>

namespace Veltra {

using Engine::Debug;

void LocaleSelector::OnStart() {
    SaveManager* saveManager = SaveManager::Instance();
    SaveSlot* slot = saveManager ? saveManager->ActiveSlot() : nullptr;
    if (!slot || !slot->Storage()) {
        Debug::LogWarning("[LocaleSelector] Either the SaveManager does not exist, or there is no active slot "
                          "selected. This is certainly an error if it happens in a real build, although it most "
                          "likely happened because this was opened in the editor.");
        return;
    }
    _storageChunk = slot->Storage()->GetChunk(StorageChunkId);
    if (std::optional<int> saved = SavedLocaleIndex(*_storageChunk)) {
        // Set ahead of the change, which updates it only at its end, so that stepping meanwhile
        // starts from the saved language.
        currLanguage = *saved;
        ChangeLocale(*saved);
        return;
    }
    // The lookup may outlast this component, so the callback holds it weakly.
    Engine::Weak<LocaleSelector> self = this;
    Engine::RoutineHandle fromDevice = Engine::StartRoutine(this, TryGetLocaleFromDeviceAndSet([self](int index) {
                                                                if (self) self->ChangeLocale(index);
                                                            }));
    // With the package ready the callback has already started the change, which is the one to keep.
    if (fromDevice.IsRunning()) currentChangeRoutine = fromDevice;
}

void LocaleSelector::ChangeLocale(int locale_ID) {
    // The flag goes up only in SetLocale. The device lookup can itself be the current routine when
    // it calls this, and with the flag still down it does not stop itself.
    if (switchingLocales && currentChangeRoutine.IsRunning()) Engine::StopRoutine(currentChangeRoutine);
    Engine::RoutineHandle change = Engine::StartRoutine(this, SetLocale(this, locale_ID));
    // A change that finished inside StartRoutine leaves nothing to stop, so its handle is not
    // kept.
    if (change.IsRunning()) currentChangeRoutine = change;
}

void LocaleSelector::NextLocale() {
    const int count = LanguageCount();
    if (!_storageChunk || count <= 0) return;
    // With 3 languages, index 2 steps to 0.
    ChangeLocale(currLanguage + 1 >= count ? 0 : currLanguage + 1);
}

void LocaleSelector::PreviousLocale() {
    const int count = LanguageCount();
    if (!_storageChunk || count <= 0) return;
    // With 3 languages, index 0 steps back to 2.
    ChangeLocale(currLanguage - 1 < 0 ? count - 1 : currLanguage - 1);
}

Engine::Routine LocaleSelector::SetLocale(Engine::Weak<LocaleSelector> self, int localeID) {
    self->switchingLocales = true;
    Engine::Promise<void> ready = Engine::Localization::Initialize();
    co_await ready;
    const auto& locales = Engine::Localization::AvailableLocales();
    // Checked after the wait, when the list is ready. With 4 locales, 3 is the last index
    // accepted; 4 leaves the selected locale and the stored value as they were.
    if (localeID < 0 || localeID >= static_cast<int>(locales.size())) {
        Debug::LogWarning(Engine::format("[LocaleSelector] there is no language {0} of {1}; the language stays",
                                         localeID, locales.size()));
        self->switchingLocales = false;
        co_return;
    }
    Engine::Localization::SetSelectedLocale(locales[static_cast<std::size_t>(localeID)]);
    if (Loading::LoadingUI* screen = Loading::LoadingUI::Instance()) screen->HasLanguage = true;
    // Written after the range check, so a refused index does not reach the chunk.
    if (self->_storageChunk) self->_storageChunk->SetInt(LOCALE_KEY, localeID);
    self->switchingLocales = false;
    self->currLanguage = localeID;
    Debug::Log(Engine::format("Current language is {0} out of {1}", localeID, self->totalLanguages));
}

Engine::Routine LocaleSelector::TryGetLocaleFromDeviceAndSet(std::function<void(int)> deviceLocaleCallback) {
    Engine::Promise<void> ready = Engine::Localization::Initialize();
    co_await ready;
    const std::string language(Engine::SystemLanguageName(Engine::Localization::SystemLanguage()));
    Debug::Log("[TryGetLocaleFromDeviceAndSet-LocaleSelector] Detected system language is " + language + ".");
    const auto& locales = Engine::Localization::AvailableLocales();
    for (std::size_t i = 0; i < locales.size(); ++i) {
        // The names must be equal in full: a locale called "English (United States)" does not
        // match the language "English".
        if (locales[i].englishName != language) continue;
        Debug::Log("[TryGetLocaleFromDeviceAndSet-LocaleSelector] Found locale named " + locales[i].englishName + ".");
        deviceLocaleCallback(static_cast<int>(i));
        co_return;
    }
    Debug::Log("[TryGetLocaleFromDeviceAndSet-LocaleSelector] No matching language to current system language found. "
               "Defaulting to English.");
    // Passed on even if the list is empty; the range check in SetLocale then refuses it.
    deviceLocaleCallback(0);
}

std::optional<int> LocaleSelector::SavedLocaleIndex(const StorageChunk& chunk) {
    // No stored choice is an ordinary case and gives no warning, unlike the two below.
    if (!chunk.HasKey(LOCALE_KEY)) return std::nullopt;
    const int available = static_cast<int>(Engine::Localization::AvailableLocales().size());
    // The type is checked first, so that GetInt is asked only for a value stored as an Int.
    if (chunk.GetPropertyType(LOCALE_KEY) != StorageChunk::PropertyType::Int) {
        Debug::LogWarning("[LocaleSelector] the saved language is not an index; taking the device's language");
        return std::nullopt;
    }
    const int index = chunk.GetInt(LOCALE_KEY);
    // A stored 5 is refused when only 4 locales are available, as their indices run from 0 to 3.
    if (index < 0 || index >= available) {
        Debug::LogWarning(Engine::format(
            "[LocaleSelector] the saved language {0} is not one of the {1} languages; taking the device's language",
            index, available));
        return std::nullopt;
    }
    return index;
}

int LocaleSelector::LanguageCount() const {
    // A total of 6 with 4 locales gives 4; a total left at 0 gives 0, which turns stepping off.
    return std::min(totalLanguages, static_cast<int>(Engine::Localization::AvailableLocales().size()));
}

} // namespace Veltra
