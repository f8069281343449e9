#include "flow/startup/save_manager_loader.h"

#include "engine/app/application.h"
#include "engine/assets/addressables.h"
#include "engine/assets/object_template.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "flow/loading/loading_ui.h"
#include "flow/save/save_manager.h"
#include "flow/save/slot_file.h"

namespace Veltra {

using Engine::Debug;

namespace {

const char* const kGameModeChunk = "__game_mode";
const char* const kVersionKey = "version";

SaveSlot* ActiveSlot() {
    SaveManager* saveManager = SaveManager::Instance();
    return saveManager ? saveManager->ActiveSlot() : nullptr;
}

// The steps after reading the slot all work on it: without it the loader has nothing to do.
bool SlotStillThere(const char* nextStep) {
    if (ActiveSlot()) return true;
    Debug::LogError(std::string("[SaveManagerLoader] no SaveManager with an active slot any more; stopping before ") +
                    nextStep);
    return false;
}

} // namespace

void SaveManagerLoader::OnCreate() {
    // The engine collects no usage or performance data, so there is nothing to switch off here.
    Engine::Object::DontDestroyOnLoad(GetGameObject());
}

void SaveManagerLoader::OnStart() { _routine = Engine::StartRoutine(this, LoadRoutine(this)); }

void SaveManagerLoader::SetLocale(int index) {
    Debug::Log(Engine::format("[StartupLocaleSetter] Setting locale to index {0}", index));
    const auto& locales = Engine::Localization::AvailableLocales();
    if (index < 0 || index >= static_cast<int>(locales.size())) {
        Debug::LogWarning(
            Engine::format("[StartupLocaleSetter] there is no language {0} of {1}", index, locales.size()));
        return;
    }
    Engine::Localization::SetSelectedLocale(locales[static_cast<std::size_t>(index)]);
    if (Loading::LoadingUI* screen = Loading::LoadingUI::Instance()) screen->HasLanguage = true;
}

bool SaveManagerLoader::IsAnyLoading() {
    for (SaveManagerLoader* loader : Engine::FindObjectsOfType<SaveManagerLoader>())
        if (loader->IsLoading()) return true;
    return false;
}

bool SaveManagerLoader::IsLoading() const {
    // One that has not started yet counts too; one whose routine ended, however, is done.
    return IsActiveAndEnabled() && (!HasStarted() || _routine.IsRunning());
}

Engine::Routine SaveManagerLoader::LoadRoutine(Engine::Weak<SaveManagerLoader> self) {
    Engine::RoutineHandle instantiating =
        Engine::StartRoutine(self.Get(), InstantiateSaveManagers(self->savemanagerLabel));
    co_await instantiating;
    if (InitializeSaveManager()) {
        ReadActiveSlot();
        Engine::RoutineHandle language = Engine::StartRoutine(self.Get(), ApplyLanguage(self));
        co_await language;
        if (SlotStillThere("loading the character library")) {
            Engine::RoutineHandle library = Engine::StartRoutine(self.Get(), LoadCharacterLibrary());
            co_await library;
            if (SlotStillThere("checking the save version")) CheckVersion();
        }
        // A device-language routine that died would otherwise keep start-up waiting for ever.
        auto localeSet =
            Engine::WaitWhile([self] { return self->waitForLocale && self->_deviceLocaleRoutine.IsRunning(); });
        co_await localeSet;
    }
    Engine::Object::Destroy(self->GetGameObject());
}

Engine::Routine SaveManagerLoader::InstantiateSaveManagers(std::string label) {
    auto load = Engine::Addressables::LoadAssetsAsync<Engine::ObjectTemplate>(label);
    co_await load;
    for (Engine::ObjectTemplate* objectTemplate : load.Result()) {
        Debug::Log("[Bootstrap] Instantiating " + objectTemplate->GetName());
        if (Engine::GameObject* made = Engine::Instantiate(objectTemplate)) Engine::Object::DontDestroyOnLoad(made);
    }
    Engine::Addressables::Release(load);
}

bool SaveManagerLoader::InitializeSaveManager() {
    SaveManager* saveManager = SaveManager::Instance();
    if (!saveManager) {
        Debug::LogError("[Bootstrap] failed to initialize SaveManager");
        return false;
    }
    Debug::Log("[Bootstrap] Initializing SaveManager");
    if (!saveManager->ActiveSlot()) {
        if (Engine::Application::IsEditor()) Debug::Log("[Bootstrap] Defaulting active save slot to 0 in editor");
        Debug::Log("[Bootstrap] Defaulting active save slot to 0");
        saveManager->SetActiveSlot(0);
    }
    return true;
}

void SaveManagerLoader::ReadActiveSlot() {
    SaveManager* saveManager = SaveManager::Instance();
    SaveSlot* slot = saveManager->ActiveSlot();
    const std::string path = saveManager->GetPersistentPath(slot->SlotIndex());
    // A damaged file is logged, kept aside on disk and leaves the slot empty; start-up goes on.
    // A missing one is a first start: the slot stays as it is, which is what it holds.
    const SlotFile::ReadResult read = SlotFile::Read(*slot->Storage(), path);
    if (read == SlotFile::ReadResult::Loaded || read == SlotFile::ReadResult::Missing)
        Debug::Log("[Bootstrap] loaded active slot from " + path);
}

Engine::Routine SaveManagerLoader::ApplyLanguage(Engine::Weak<SaveManagerLoader> self) {
    std::shared_ptr<StorageChunk> chunk = ActiveSlot()->Storage()->GetChunk(LocaleSelector::StorageChunkId);
    if (std::optional<int> saved = LocaleSelector::SavedLocaleIndex(*chunk)) {
        Engine::Promise<void> ready = Engine::Localization::Initialize();
        co_await ready;
        Debug::Log(Engine::format("set language from save {0}", *saved));
        self->SetLocale(*saved);
        co_return;
    }
    // Runs on its own while the loader goes on; the loader waits for it only at its end.
    self->waitForLocale = true;
    Engine::RoutineHandle fromDevice =
        Engine::StartRoutine(self.Get(), LocaleSelector::TryGetLocaleFromDeviceAndSet([self](int index) {
                                 if (!self) return;
                                 self->SetLocale(index);
                                 self->waitForLocale = false;
                             }));
    self->_deviceLocaleRoutine = fromDevice;
}

Engine::Routine SaveManagerLoader::LoadCharacterLibrary() {
    Debug::Log("Load Character Library");
    auto load = Engine::Addressables::LoadAssetAsync<CharacterDataLibrary>(
        SaveManager::Instance()->characterLibraryAddressablePath);
    co_await load;
    // A library that failed to load must not replace one already there.
    if (SaveManager* saveManager = SaveManager::Instance(); saveManager && load.Result())
        saveManager->characterLibrary = load.Result();
    Debug::Log("Set Character Library");
    Engine::Addressables::Release(load);
}

void SaveManagerLoader::CheckVersion() {
    const std::string& running = Engine::Application::Version();
    Debug::Log("application version " + running);
    std::shared_ptr<StorageChunk> gameMode = ActiveSlot()->Storage()->GetChunk(kGameModeChunk);
    const bool stored = gameMode->HasKey(kVersionKey);
    const std::string saved = gameMode->GetString(kVersionKey);
    Debug::Log("save file version " + saved);
    gameMode->SetString(kVersionKey, running);
    // The upgrade carries "__game_mode" over, so the version just written survives it.
    if (!stored || saved != running) SaveManager::Instance()->UpgradeSaveFile();
}

} // namespace Veltra
