#pragma once

#include "engine/async/routine.h"
#include "engine/core/component.h"
#include "flow/localization/locale_selector.h"

#include <functional>
#include <string>

namespace Veltra {

// Prepares the save system on the first start, beside the start-up chain: makes the save
// manager from its templates, reads the active slot from its file, applies the saved language
// (or the device's), loads the character library and upgrades a save of another version. It
// lives across scene loads until it has finished, then destroys its own object; the hub scene
// waits for that before it runs the first loading command.
class SaveManagerLoader : public Engine::Component {
public:
    static constexpr const char* LOCALE_KEY = LocaleSelector::LOCALE_KEY;

    // The same label as the hub scene's.
    std::string savemanagerLabel;
    // Set while the language is being taken from the device.
    bool waitForLocale = false;

    void SetLocale(int index);
    // Whether a live loader has still to finish.
    static bool IsAnyLoading();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    static Engine::Routine LoadRoutine(Engine::Weak<SaveManagerLoader> self);
    static Engine::Routine InstantiateSaveManagers(std::string label);
    static bool InitializeSaveManager();
    static void ReadActiveSlot();
    static Engine::Routine ApplyLanguage(Engine::Weak<SaveManagerLoader> self);
    static Engine::Routine LoadCharacterLibrary();
    static void CheckVersion();
    bool IsLoading() const;

    Engine::RoutineHandle _routine;
    Engine::RoutineHandle _deviceLocaleRoutine;
};

} // namespace Veltra
