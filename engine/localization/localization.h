#pragma once

#include "engine/async/promise.h"
#include "engine/core/callback_list.h"
#include "engine/localization/system_language.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {

struct Locale {
    std::string cultureCode; // "en-US", or a neutral "en"
    std::string englishName; // the culture's English name: "English (United States)", "English"

    friend bool operator==(const Locale&, const Locale&) = default;
};

// The localisation package: the locales the game offers and the one selected, per runtime.
struct Localization {
    // Starts initialisation once per runtime; every call gives the same promise, which resolves
    // at the start of the frame after the first call.
    static Promise<void> Initialize();
    static bool IsInitialized();

    // Content lists the locales the game offers, in the game's order. An empty culture code or
    // one already listed is refused with a warning.
    static void RegisterLocale(Locale locale);
    // The registered locales; until content registers one, a default list that starts with English.
    static const std::vector<Locale>& AvailableLocales();

    static std::optional<Locale> SelectedLocale();
    // The locale must be available (matched by culture code); others are refused with a warning.
    // Raises SelectedLocaleChanged when the selection changes.
    static bool SetSelectedLocale(const Locale& locale);
    static CallbackList<const Locale&>& SelectedLocaleChanged();

    // The device's language: from LC_ALL, LC_MESSAGES or LANG, in that order; headless runs
    // report a fixed language instead, so that they repeat.
    static Engine::SystemLanguage SystemLanguage();
    // English unless set.
    static void SetHeadlessSystemLanguage(Engine::SystemLanguage language);
};

} // namespace Engine
