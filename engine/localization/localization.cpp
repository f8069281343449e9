/*
 * Keeps the game's locales, the selected one and a one-time initialisation promise in a service
 * owned by the current runtime. Calls that change state create the service on first use and log an
 * error without a runtime, while plain queries only look for an existing one and otherwise return
 * defaults. Initialize records the frame of the request, and the service's Loads stage resolves
 * the promise in a later frame.
 */
#include "engine/localization/localization.h"

#include "engine/app/application.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cstdlib>

namespace Engine {

namespace {

// Offered only while nothing is registered; the first registered locale replaces the whole list.
const std::vector<Locale>& DefaultLocales() {
    static const std::vector<Locale> locales{
        {"en", "English"}, {"fr", "French"}, {"de", "German"}, {"es", "Spanish"}, {"nl", "Dutch"},
    };
    return locales;
}

class LocalizationService final : public RuntimeService, public EngineSystem {
public:
    LocalizationService() : _runtime(&Runtime::Current()) { _runtime->AddSystem(this); }
    ~LocalizationService() override {
        _runtime->RemoveSystem(this);
        // Anyone still waiting gets a rejection instead of a promise that never settles.
        if (initialization && initialization->IsPending())
            initialization->Reject("[Localization] the runtime ended before initialisation finished");
    }

    void RunStage(FrameStage stage) override {
        if (stage != FrameStage::Loads || !initialization || !initialization->IsPending()) return;
        // A request made in frame 7 resolves in frame 8 at the earliest, even if frame 7's Loads
        // stage is still to come.
        if (Time::FrameCount() <= requestFrame) return;
        // Set before resolving, so a handler that asks IsInitialized gets true.
        initialized = true;
        initialization->Resolve();
    }

    Runtime* _runtime;
    std::optional<Promise<void>> initialization;
    std::int64_t requestFrame = 0;
    bool initialized = false;
    std::vector<Locale> locales;
    std::optional<Locale> selected;
    CallbackList<const Locale&> selectedChanged;
    Engine::SystemLanguage headlessLanguage = Engine::SystemLanguage::English;
};

LocalizationService* Service() {
    if (!Runtime::TryCurrent()) {
        Debug::LogError("[Localization] no engine runtime exists");
        return nullptr;
    }
    return &Runtime::Service<LocalizationService>();
}

} // namespace

Promise<void> Localization::Initialize() {
    LocalizationService* service = Service();
    if (!service) {
        Promise<void> failed;
        failed.Reject("[Localization] no engine runtime exists");
        return failed;
    }
    // Only the first call starts anything; later calls return the same promise, settled or not.
    if (!service->initialization) {
        service->initialization.emplace();
        service->requestFrame = Time::FrameCount();
    }
    return *service->initialization;
}

bool Localization::IsInitialized() {
    auto* service = Runtime::TryService<LocalizationService>();
    return service && service->initialized;
}

void Localization::RegisterLocale(Locale locale) {
    LocalizationService* service = Service();
    if (!service) return;
    if (locale.cultureCode.empty()) {
        Debug::LogWarning(format("[Localization] a locale needs a culture code ('{}' has none)", locale.englishName));
        return;
    }
    auto& locales = service->locales;
    // The culture code is the key: a second locale with the same code is refused even under
    // another name.
    if (std::any_of(locales.begin(), locales.end(), [&](const Locale& l) { return l.cultureCode == locale.cultureCode; })) {
        Debug::LogWarning(format("[Localization] the locale '{}' is already registered", locale.cultureCode));
        return;
    }
    locales.push_back(std::move(locale));
}

// The reference may point into the service's own list, so a later RegisterLocale can invalidate
// its elements.
const std::vector<Locale>& Localization::AvailableLocales() {
    auto* service = Runtime::TryService<LocalizationService>();
    return service && !service->locales.empty() ? service->locales : DefaultLocales();
}

std::optional<Locale> Localization::SelectedLocale() {
    auto* service = Runtime::TryService<LocalizationService>();
    return service ? service->selected : std::nullopt;
}

bool Localization::SetSelectedLocale(const Locale& locale) {
    LocalizationService* service = Service();
    if (!service) return false;
    const auto& available = AvailableLocales();
    auto found = std::find_if(available.begin(), available.end(),
                              [&](const Locale& l) { return l.cultureCode == locale.cultureCode; });
    if (found == available.end()) {
        Debug::LogWarning(format("[Localization] '{}' is not an available locale; the selection stays", locale.cultureCode));
        return false;
    }
    // Choosing the current locale again succeeds without notifying anyone.
    if (service->selected && *service->selected == *found) return true;
    // The stored value is the list's entry, not the argument, which only had to match by code. It
    // is set before the callbacks run, so they already read the new selection.
    service->selected = *found;
    const Locale selected = *found; // a handler may register locales meanwhile
    service->selectedChanged.Invoke(selected);
    return true;
}

CallbackList<const Locale&>& Localization::SelectedLocaleChanged() {
    if (LocalizationService* service = Service()) return service->selectedChanged;
    static CallbackList<const Locale&> detached;
    // Without a runtime, callers share this list; clearing it on each call keeps their handlers
    // from piling up.
    detached.Clear();
    return detached;
}

Engine::SystemLanguage Localization::SystemLanguage() {
    if (Application::IsHeadless()) {
        auto* service = Runtime::TryService<LocalizationService>();
        return service ? service->headlessLanguage : Engine::SystemLanguage::English;
    }
    // The first variable that is set and not empty decides: with LC_ALL empty, LC_MESSAGES unset
    // and LANG "de_DE.UTF-8", LANG is parsed.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return ParseSystemLanguage(value);
    return Engine::SystemLanguage::Unknown;
}

// Takes effect only in headless runs; otherwise SystemLanguage reads the environment.
void Localization::SetHeadlessSystemLanguage(Engine::SystemLanguage language) {
    if (LocalizationService* service = Service()) service->headlessLanguage = language;
}

} // namespace Engine
