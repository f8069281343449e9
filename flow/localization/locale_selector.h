#pragma once

#include "engine/async/routine.h"
#include "engine/core/component.h"

#include <functional>
#include <memory>
#include <optional>

namespace Veltra {

class StorageChunk;

// The language setting: applies the language stored in the active slot (or the device's) at
// start, and steps through the languages on its next and previous buttons, storing the choice.
// Languages are the localisation package's available locales, by index.
class LocaleSelector : public Engine::Component {
public:
    // The Int index of the chosen locale, in this chunk of the active slot.
    static constexpr const char* LOCALE_KEY = "LOCALE_KEY";
    static constexpr const char* StorageChunkId = "LocaleSelector:LanguageTitle";

    // Next and previous wrap at this, or at the number of available locales when that is smaller.
    int totalLanguages = 0;
    bool switchingLocales = false;
    int currLanguage = 0;
    std::shared_ptr<StorageChunk> _storageChunk;
    Engine::RoutineHandle currentChangeRoutine;

    // The last request wins: a change still waiting for the localisation package is stopped.
    void ChangeLocale(int locale_ID);
    // Nothing without a slot to store the choice in.
    void NextLocale();
    void PreviousLocale();

    // Calls back with the index of the first locale whose English name is the device's
    // language, else 0 (English), once the localisation package is ready.
    static Engine::Routine TryGetLocaleFromDeviceAndSet(std::function<void(int)> deviceLocaleCallback);
    // The stored index when it names an available locale; a stored value that does not is
    // reported, so that the caller falls back to the device's language.
    static std::optional<int> SavedLocaleIndex(const StorageChunk& chunk);

protected:
    void OnStart() override;

private:
    static Engine::Routine SetLocale(Engine::Weak<LocaleSelector> self, int localeID);
    int LanguageCount() const;
};

} // namespace Veltra
