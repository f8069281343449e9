#include "flow/startup/bootstrap.h"

#include "actors/factories/actor_factory_controller.h"
#include "core/timing/ovistat.h"
#include "core/update/update_controller.h"
#include "engine/app/application.h"
#include "engine/assets/object_template.h"
#include "engine/assets/resources.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_manager.h"
#include "engine/input/ui_input_module.h"
#include "engine/skeleton/skeleton_data_cache.h"
#include "flow/loading/loading_controller.h"
#include "flow/save/save_manager.h"
#include "flow/save/slot_file.h"
#include "flow/startup/save_manager_loader.h"
#include "items/achievements/achievement_pool.h"
#include "media/notifications/mobile_notification_manager.h"
#include "media/parental/time_date_manager.h"
#include "ui/popups/popup_template_ui.h"

#include <algorithm>
#include <deque>

namespace Veltra {

using Engine::Debug;
using Quillfen::Ovistat;

namespace {

// Process-wide state of the hub; a new engine runtime is a new process for it.
struct ProcessState {
    std::uint64_t runtimeId = 0;
    std::shared_ptr<Loading::LoadingCommand> loadingCommand;
    bool singletonsLoaded = false;
};

ProcessState& Process() {
    static ProcessState state;
    if (state.runtimeId != Engine::Runtime::CurrentId()) state = ProcessState{Engine::Runtime::CurrentId(), {}, false};
    return state;
}

// Loads every object template under a label and instantiates each, kept across scene loads.
// False when the label cannot be loaded at all.
bool StartTemplateLoad(const std::string& label, Engine::AsyncOperationHandle<std::vector<Engine::ObjectTemplate*>>& handle) {
    handle = Engine::Addressables::LoadAssetsAsync<Engine::ObjectTemplate>(label);
    return handle.Status() != Engine::AsyncOperationStatus::Failed;
}

void InstantiateKept(const std::vector<Engine::ObjectTemplate*>& templates) {
    for (Engine::ObjectTemplate* objectTemplate : templates) {
        Debug::Log("[Bootstrap] Instantiating " + objectTemplate->GetName());
        if (Engine::GameObject* made = Engine::Instantiate(objectTemplate)) Engine::Object::DontDestroyOnLoad(made);
    }
}

} // namespace

std::shared_ptr<Loading::LoadingCommand>& Bootstrap::loadingCommand() { return Process().loadingCommand; }

bool Bootstrap::SingletonsLoaded() { return Process().singletonsLoaded; }

void Bootstrap::OnStart() { Engine::StartRoutine(this, BootstrapRoutine(this)); }

Engine::Routine Bootstrap::BootstrapRoutine(Engine::Weak<Bootstrap> self) {
    // 1.
    co_await Engine::NextFrame();
    co_await Engine::WaitSeconds(0.5);
    std::shared_ptr<Loading::LoadingCommand> command = Process().loadingCommand;
    // 2-4.
    if (command) command->BootstrapBegin();
    Engine::Application::SetTargetFrameRate(60);
    auto resourcesContext = Ovistat::OpenNewTimerContext("Bootstrap_LoadResourcesAndInitialize");

    // 5.
    bool makeInput = !Engine::InputActions::IsReady();
    Engine::AsyncOperationHandle<Engine::ObjectTemplate*> inputLoad, eventLoad;
    if (makeInput) {
        inputLoad = Engine::Addressables::LoadAssetAsync<Engine::ObjectTemplate>(self->inputSystemTemplate);
        eventLoad = Engine::Addressables::LoadAssetAsync<Engine::ObjectTemplate>(self->eventSystemTemplate);
    }

    // 6.
    auto resourcesFolderContext = Ovistat::OpenNewTimerContext("Bootstrap_LoadThingsFromResourcesFolder", false, false,
                                                               resourcesContext);
    bool initializeUpdateController = !Update::UpdateController::Exists();
    std::optional<Engine::ResourceRequest> updateControllerLoad, loadingControllerLoad;
    if (initializeUpdateController)
        updateControllerLoad = Engine::Resources::LoadAsync(Update::UpdateController::ResourcePath());
    bool loadLoadingController = !Loading::LoadingController::Exists();
    if (loadLoadingController)
        loadingControllerLoad = Engine::Resources::LoadAsync(Loading::LoadingController::ResourcePath());

    // 7.
    std::optional<Engine::AsyncOperationHandle<void>> preload;
    if (!self->preloadAssetLabel.empty()) {
        try {
            preload = Engine::Addressables::DownloadDependenciesAsync(self->preloadAssetLabel);
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
            preload.reset();
        }
    }
    // 8.
    Ovistat::CloseTimerContext(resourcesFolderContext);

    // 9.
    if (makeInput) {
        co_await inputLoad;
        co_await eventLoad;
        Engine::GameObject* inputObject = Engine::Instantiate(inputLoad.Result());
        Engine::GameObject* eventObject = Engine::Instantiate(eventLoad.Result());
        if (inputObject && eventObject) {
            eventObject->GetTransform()->SetParent(inputObject->GetTransform());
            if (auto* module = eventObject->GetComponent<Engine::UIInputModule>())
                module->inputManager = inputObject->GetComponent<Engine::InputManager>();
        }
    }

    // 10.
    if (initializeUpdateController) {
        co_await *updateControllerLoad;
        if (auto* updateController = Update::UpdateController::Instance())
            updateController->Initialize(self->updateBatchCount);
    }

    // 11.
    bool saveManagerCreatedHere = false;
    if (!Process().singletonsLoaded) {
        auto singletonContext =
            Ovistat::OpenNewTimerContext("Bootstrap_SingletonInstantiation", false, false, resourcesContext);
        Debug::Log("[Bootstrap] Loading singleton assets");
        if (!SaveManager::Instance()) {
            Debug::Log("SaveManager.Instance is null, initialize");
            saveManagerCreatedHere = true;
            Engine::AsyncOperationHandle<std::vector<Engine::ObjectTemplate*>> saveManagerLoad;
            if (StartTemplateLoad(self->savemanagerLabel, saveManagerLoad)) {
                co_await saveManagerLoad;
                InstantiateKept(saveManagerLoad.Result());
            }
            Engine::Addressables::Release(saveManagerLoad);
        }
        Engine::AsyncOperationHandle<std::vector<Engine::ObjectTemplate*>> singletonLoad;
        if (!StartTemplateLoad(self->singletonLabel, singletonLoad)) {
            Debug::LogError("[Bootstrap] failed to load the singleton asset label " + self->singletonLabel);
            co_return;
        }
        co_await singletonLoad;
        Debug::Log(Engine::format("[Bootstrap] Found {} singleton templates", singletonLoad.Result().size()));
        InstantiateKept(singletonLoad.Result());
        Engine::Addressables::Release(singletonLoad);
        Process().singletonsLoaded = true;
        Ovistat::CloseTimerContext(singletonContext);
    }

    // 12.
    if (auto* popups = UI::Popups::PopupTemplateUI::Instance()) {
        Debug::Log("[Bootstrap] Initializing PopupTemplateUI");
        popups->Initialize();
    } else {
        Debug::LogError("[Bootstrap] failed to initialize PopupTemplateUI");
    }
    if (auto* factories = ActorFactoryController::Instance()) {
        Debug::Log("[Bootstrap] Initializing ActorFactoryController");
        factories->Initialize();
    } else {
        Debug::LogError("[Bootstrap] failed to initialize ActorFactoryController");
    }
    if (auto* notifications = Quillfen::Mobile::MobileNotificationManager::Instance()) {
        if (!notifications->Initialized()) {
            Debug::Log("[Bootstrap] Initializing MobileNotificationManager");
            notifications->Initialize();
        }
    } else {
        Debug::LogError("[Bootstrap] failed to initialize MobileNotificationManager");
    }
    if (saveManagerCreatedHere) {
        if (SaveManager* saveManager = SaveManager::Instance()) {
            Debug::Log("[Bootstrap] Initializing SaveManager");
            if (!saveManager->ActiveSlot()) {
                int slot = command && command->saveSlot >= 0 ? std::min(command->saveSlot, SaveManager::MaxSlotCount - 1)
                                                             : 0;
                Debug::Log(Engine::Application::IsEditor()
                               ? Engine::format("[Bootstrap] Defaulting active save slot to {0} in editor", slot)
                               : Engine::format("[Bootstrap] Defaulting active save slot to {0}", slot));
                saveManager->SetActiveSlot(slot);
            }
            Debug::Log("Load Character Library");
            auto libraryLoad =
                Engine::Addressables::LoadAssetAsync<CharacterDataLibrary>(saveManager->characterLibraryAddressablePath);
            co_await libraryLoad;
            if (SaveManager* stillThere = SaveManager::Instance()) stillThere->characterLibrary = libraryLoad.Result();
            Debug::Log("Set Character Library");
            Engine::Addressables::Release(libraryLoad);
        } else {
            Debug::LogError("[Bootstrap] failed to initialize SaveManager");
        }
    }
    if (auto* timeDate = TimeDateManager::Instance()) {
        Debug::Log("[Bootstrap] Initializing TimeDateManager");
        timeDate->Initialize();
    } else {
        Debug::LogError("[Bootstrap] failed to initialize TimeDateManager");
    }

    // 13.
    if (SaveManager* saveManager = SaveManager::Instance(); saveManager && saveManager->ActiveSlot()) {
        Debug::Log("[Bootstrap] Initializing Achievements");
        auto poolLoad = Engine::Addressables::LoadAssetAsync<AchievementPool>(self->achievementPool);
        co_await poolLoad;
        if (AchievementPool* pool = poolLoad.Result()) {
            ActorFactoryController* factories = ActorFactoryController::Instance();
            int restored = pool->Initialize(factories ? factories->AddressableActorFactoryInstance() : nullptr, true);
            if (restored < 1) {
                Debug::Log("[Bootstrap] No achievements active; selecting new ones...");
                if (pool->preSetAchievement && pool->choosePreSet)
                    pool->ActivatePreSetAchievement(true);
                else
                    pool->ActivateRandomAchievements(5, true);
            }
        }
    }

    // 14.
    std::deque<Engine::Task> parses;
    for (auto& asset : self->SkeletonsToCache) parses.push_back(Engine::SkeletonDataCache::ParseAsync(asset.Get()));
    while (!parses.empty()) {
        while (!parses.empty() && parses.front().IsCompleted()) parses.pop_front();
        if (!parses.empty()) co_await Engine::NextFrame();
    }

    // 15.
    if (loadLoadingController)
        co_await loadingControllerLoad->Operation();
    else
        Debug::Log("[Bootstrap] Initializing LoadingController");
    Loading::LoadingController* loadingController = Loading::LoadingController::Instance();

    // 16-17.
    Ovistat::CloseTimerContext(resourcesContext);
    auto preloadContext = Ovistat::OpenNewTimerContext("Bootstrap_Preload");
    if (preload) {
        co_await *preload;
        Debug::Log(Engine::format("[Bootstrap] Preload dependency download success: {0}",
                                  preload->Status() == Engine::AsyncOperationStatus::Succeeded));
        Engine::Addressables::Release(*preload);
    }
    Ovistat::CloseTimerContext(preloadContext);

    // No area may load before the first start has its character library and upgraded save.
    if (SaveManagerLoader::IsAnyLoading()) {
        auto saveManagerLoaded = Engine::WaitWhile(&SaveManagerLoader::IsAnyLoading);
        co_await saveManagerLoaded;
    }

    // 18.
    if (!command) co_return;
    Debug::Log("[Bootstrap] Loading LoadCommand");
    if (SaveManager* saveManager = SaveManager::Instance();
        command->loadSaveSlotFromPersistentData && saveManager && saveManager->ActiveSlot()) {
        SaveSlot* slot = saveManager->ActiveSlot();
        std::string path = saveManager->GetPersistentPath(slot->SlotIndex());
        // A damaged file is logged, kept aside on disk and leaves the slot empty; play goes on.
        SlotFile::Read(*slot->Storage(), path);
        Debug::Log("[Bootstrap] loaded active slot from " + path);
    }
    if (loadingController) loadingController->Load(command);
    command->BootstrapEnd();
}

} // namespace Veltra
