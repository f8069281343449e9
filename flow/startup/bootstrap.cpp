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
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Veltra {

using Engine::Debug;
using Quillfen::Ovistat;

namespace {

using TemplatesLoad = Engine::AsyncOperationHandle<std::vector<Engine::ObjectTemplate*>>;

// What the hub keeps from one pass to the next; a new engine runtime is a new process for it.
struct ProcessState {
    std::shared_ptr<Loading::LoadingCommand> loadingCommand;
    bool singletonsLoaded = false;
};

ProcessState& Process() { return Engine::Runtime::RunState<ProcessState>(); }

// One pass through the hub scene. Loads start together early and are awaited one after the
// other later, so that they overlap.
struct Pass {
    std::shared_ptr<Loading::LoadingCommand> command;
    Quillfen::OvistatContext resourcesContext;
    bool makeInput = false;
    Engine::AsyncOperationHandle<Engine::ObjectTemplate*> inputLoad, eventLoad;
    // Set only for the controllers that did not exist yet.
    std::optional<Engine::ResourceRequest> updateControllerLoad, loadingControllerLoad;
    std::optional<Engine::AsyncOperationHandle<void>> preload;
    bool saveManagerCreatedHere = false;
    Engine::Weak<Loading::LoadingController> loadingController;
    bool stopped = false; // start-up cannot go on
};
using PassPtr = std::shared_ptr<Pass>;

// Runs one step of the pass on the hub; `co_await` the handle to go on when the step ends.
Engine::RoutineHandle Step(const Engine::Weak<Bootstrap>& self, Engine::Routine step) {
    return Engine::StartRoutine(self.Get(), std::move(step));
}

// False when the label cannot be loaded at all.
bool StartTemplateLoad(const std::string& label, TemplatesLoad& handle) {
    handle = Engine::Addressables::LoadAssetsAsync<Engine::ObjectTemplate>(label);
    return handle.Status() != Engine::AsyncOperationStatus::Failed;
}

// Instantiates each template, its object kept across scene loads.
void InstantiateKept(const std::vector<Engine::ObjectTemplate*>& templates) {
    for (Engine::ObjectTemplate* objectTemplate : templates) {
        Debug::Log("[Bootstrap] Instantiating " + objectTemplate->GetName());
        if (Engine::GameObject* made = Engine::Instantiate(objectTemplate)) Engine::Object::DontDestroyOnLoad(made);
    }
}

// Every pass: the command shows its loading screen while the hub works.
void BeginPass(Pass& pass) {
    if (pass.command) pass.command->BootstrapBegin();
    Engine::Application::SetTargetFrameRate(60);
    pass.resourcesContext = Ovistat::OpenNewTimerContext("Bootstrap_LoadResourcesAndInitialize");
}

// Starts every load the pass needs, so that they run while the steps before them are awaited.
void StartLoads(const Bootstrap& hub, Pass& pass) {
    pass.makeInput = !Engine::InputActions::IsReady();
    if (pass.makeInput) {
        pass.inputLoad = Engine::Addressables::LoadAssetAsync<Engine::ObjectTemplate>(hub.inputSystemTemplate);
        pass.eventLoad = Engine::Addressables::LoadAssetAsync<Engine::ObjectTemplate>(hub.eventSystemTemplate);
    }
    auto folderContext = Ovistat::OpenNewTimerContext("Bootstrap_LoadThingsFromResourcesFolder", false, false,
                                                      pass.resourcesContext);
    // Controllers that exist already were made and initialised by an earlier pass.
    if (!Update::UpdateController::Exists())
        pass.updateControllerLoad = Engine::Resources::LoadAsync(Update::UpdateController::ResourcePath());
    if (!Loading::LoadingController::Exists())
        pass.loadingControllerLoad = Engine::Resources::LoadAsync(Loading::LoadingController::ResourcePath());
    if (!hub.preloadAssetLabel.empty()) {
        // A preload that cannot start is skipped: everything it would fetch loads on demand.
        try {
            pass.preload = Engine::Addressables::DownloadDependenciesAsync(hub.preloadAssetLabel);
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
            pass.preload.reset();
        }
    }
    Ovistat::CloseTimerContext(folderContext);
}

// The input objects, when the input package is not up yet: the UI's input module reads
// pointer and keys through the input manager beside it.
Engine::Routine LoadInputSystem(PassPtr pass) {
    if (!pass->makeInput) co_return;
    co_await pass->inputLoad;
    co_await pass->eventLoad;
    Engine::GameObject* inputObject = Engine::Instantiate(pass->inputLoad.Result());
    Engine::GameObject* eventObject = Engine::Instantiate(pass->eventLoad.Result());
    if (!inputObject || !eventObject) co_return;
    eventObject->GetTransform()->SetParent(inputObject->GetTransform());
    // Made once per process (the action layer stays up), so kept across the area loads.
    Engine::Object::DontDestroyOnLoad(inputObject);
    if (auto* module = eventObject->GetComponent<Engine::UIInputModule>())
        module->inputManager = inputObject->GetComponent<Engine::InputManager>();
}

// Made from its resource once per process; its batch count is fixed by the first Initialize.
Engine::Routine InitializeUpdateController(Engine::Weak<Bootstrap> self, PassPtr pass) {
    if (!pass->updateControllerLoad) co_return;
    co_await *pass->updateControllerLoad;
    if (auto* updateController = Update::UpdateController::Instance())
        updateController->Initialize(self->updateBatchCount);
}

// Only when nothing made a save manager before the hub (a loader scene may have).
Engine::Routine LoadSaveManager(std::string label, PassPtr pass) {
    if (SaveManager::Instance()) co_return;
    Debug::Log("SaveManager.Instance is null, initialize");
    pass->saveManagerCreatedHere = true;
    TemplatesLoad load;
    if (StartTemplateLoad(label, load)) {
        co_await load;
        InstantiateKept(load.Result());
    }
    Engine::Addressables::Release(load);
}

// The objects that carry the scene singletons; without them start-up cannot go on.
Engine::Routine LoadSingletonTemplates(std::string label, PassPtr pass) {
    TemplatesLoad load;
    if (!StartTemplateLoad(label, load)) {
        Debug::LogError("[Bootstrap] failed to load the singleton asset label " + label);
        pass->stopped = true;
        co_return;
    }
    co_await load;
    Debug::Log(Engine::format("[Bootstrap] Found {} singleton templates", load.Result().size()));
    InstantiateKept(load.Result());
    Engine::Addressables::Release(load);
}

// Once per process: what the templates make lives until the process ends.
Engine::Routine LoadSingletons(Engine::Weak<Bootstrap> self, PassPtr pass) {
    if (Process().singletonsLoaded) co_return;
    auto context =
        Ovistat::OpenNewTimerContext("Bootstrap_SingletonInstantiation", false, false, pass->resourcesContext);
    Debug::Log("[Bootstrap] Loading singleton assets");
    auto saveManager = Step(self, LoadSaveManager(self->savemanagerLabel, pass));
    co_await saveManager;
    auto singletons = Step(self, LoadSingletonTemplates(self->singletonLabel, pass));
    co_await singletons;
    if (pass->stopped) co_return;
    Process().singletonsLoaded = true;
    Ovistat::CloseTimerContext(context);
}

// The scene singletons that initialise on every pass (the notifications only once).
void InitializeSceneServices() {
    if (auto* popups = UI::PopupTemplateUI::Instance()) {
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
}

// A save manager made by this pass gets a slot (the command's, limited to the last) and its
// character library.
Engine::Routine InitializeSaveManager(PassPtr pass) {
    SaveManager* saveManager = SaveManager::Instance();
    if (!saveManager) {
        Debug::LogError("[Bootstrap] failed to initialize SaveManager");
        co_return;
    }
    Debug::Log("[Bootstrap] Initializing SaveManager");
    if (!saveManager->ActiveSlot()) {
        const auto& command = pass->command;
        int slot = command && command->saveSlot >= 0 ? std::min(command->saveSlot, SaveManager::MaxSlotCount - 1) : 0;
        Debug::Log(Engine::Application::IsEditor()
                       ? Engine::format("[Bootstrap] Defaulting active save slot to {0} in editor", slot)
                       : Engine::format("[Bootstrap] Defaulting active save slot to {0}", slot));
        saveManager->SetActiveSlot(slot);
    }
    Debug::Log("Load Character Library");
    auto libraryLoad =
        Engine::Addressables::LoadAssetAsync<CharacterDataLibrary>(saveManager->characterLibraryAddressablePath);
    co_await libraryLoad;
    // Looked up again: the manager may have gone while the library loaded.
    if (SaveManager* stillThere = SaveManager::Instance()) stillThere->characterLibrary = libraryLoad.Result();
    Debug::Log("Set Character Library");
    Engine::Addressables::Release(libraryLoad);
}

void InitializeTimeDate() {
    if (auto* timeDate = TimeDateManager::Instance()) {
        Debug::Log("[Bootstrap] Initializing TimeDateManager");
        timeDate->Initialize();
    } else {
        Debug::LogError("[Bootstrap] failed to initialize TimeDateManager");
    }
}

// In this order: the time-and-date manager reads the slot the save manager set.
Engine::Routine InitializeServices(Engine::Weak<Bootstrap> self, PassPtr pass) {
    InitializeSceneServices();
    if (pass->saveManagerCreatedHere) {
        auto saveManager = Step(self, InitializeSaveManager(pass));
        co_await saveManager;
    }
    InitializeTimeDate();
}

// Every pass with an active slot: today's achievements come back from the slot, or new ones
// are chosen.
Engine::Routine InitializeAchievements(Engine::Weak<Bootstrap> self) {
    SaveManager* saveManager = SaveManager::Instance();
    if (!saveManager || !saveManager->ActiveSlot()) co_return;
    Debug::Log("[Bootstrap] Initializing Achievements");
    auto poolLoad = Engine::Addressables::LoadAssetAsync<AchievementPool>(self->achievementPool);
    co_await poolLoad;
    AchievementPool* pool = poolLoad.Result();
    if (!pool) co_return;
    ActorFactoryController* factories = ActorFactoryController::Instance();
    int restored = pool->Initialize(factories ? factories->AddressableActorFactoryInstance() : nullptr, true);
    if (restored >= 1) co_return;
    Debug::Log("[Bootstrap] No achievements active; selecting new ones...");
    if (pool->preSetAchievement && pool->choosePreSet)
        pool->ActivatePreSetAchievement(true);
    else
        pool->ActivateRandomAchievements(5, true);
}

// Parses the skeletons' data now, so that the first area does not stall on it.
Engine::Routine CacheSkeletons(Engine::Weak<Bootstrap> self) {
    std::deque<Engine::Task> parses;
    for (auto& asset : self->SkeletonsToCache) parses.push_back(Engine::SkeletonDataCache::ParseAsync(asset.Get()));
    while (!parses.empty()) {
        while (!parses.empty() && parses.front().IsCompleted()) parses.pop_front();
        if (!parses.empty()) co_await Engine::NextFrame();
    }
}

Engine::Routine AwaitLoadingController(PassPtr pass) {
    if (pass->loadingControllerLoad)
        co_await *pass->loadingControllerLoad;
    else
        Debug::Log("[Bootstrap] Initializing LoadingController");
    pass->loadingController = Loading::LoadingController::Instance();
}

Engine::Routine Preload(PassPtr pass) {
    Ovistat::CloseTimerContext(pass->resourcesContext);
    auto preloadContext = Ovistat::OpenNewTimerContext("Bootstrap_Preload");
    if (pass->preload) {
        co_await *pass->preload;
        Debug::Log(Engine::format("[Bootstrap] Preload dependency download success: {0}",
                                  pass->preload->Status() == Engine::AsyncOperationStatus::Succeeded));
        Engine::Addressables::Release(*pass->preload);
    }
    Ovistat::CloseTimerContext(preloadContext);
}

// No area may load before the first start has its character library and upgraded save.
Engine::Routine AwaitSaveManagerLoader() {
    if (!SaveManagerLoader::IsAnyLoading()) co_return;
    auto saveManagerLoaded = Engine::WaitWhile(&SaveManagerLoader::IsAnyLoading);
    co_await saveManagerLoaded;
}

// Without a command the hub scene stays.
void RunLoadingCommand(Pass& pass) {
    const auto& command = pass.command;
    if (!command) return;
    Debug::Log("[Bootstrap] Loading LoadCommand");
    if (SaveManager* saveManager = SaveManager::Instance();
        command->loadSaveSlotFromPersistentData && saveManager && saveManager->ActiveSlot()) {
        SaveSlot* slot = saveManager->ActiveSlot();
        std::string path = saveManager->GetPersistentPath(slot->SlotIndex());
        // A damaged file is logged, kept aside on disk and leaves the slot empty; play goes on.
        SlotFile::Read(*slot->Storage(), path);
        Debug::Log("[Bootstrap] loaded active slot from " + path);
    }
    if (Loading::LoadingController* loadingController = pass.loadingController.Get()) loadingController->Load(command);
    command->BootstrapEnd();
}

} // namespace

std::shared_ptr<Loading::LoadingCommand>& Bootstrap::loadingCommand() { return Process().loadingCommand; }

bool Bootstrap::SingletonsLoaded() { return Process().singletonsLoaded; }

void Bootstrap::OnStart() { Engine::StartRoutine(this, BootstrapRoutine(this)); }

Engine::Routine Bootstrap::BootstrapRoutine(Engine::Weak<Bootstrap> self) {
    // The hub scene's other objects (a save-manager loader among them) come up first.
    co_await Engine::NextFrame();
    co_await Engine::WaitSeconds(0.5);
    auto pass = std::make_shared<Pass>();
    pass->command = Process().loadingCommand;
    BeginPass(*pass);
    StartLoads(*self, *pass);

    auto input = Step(self, LoadInputSystem(pass));
    co_await input;
    auto updates = Step(self, InitializeUpdateController(self, pass));
    co_await updates;
    auto singletons = Step(self, LoadSingletons(self, pass));
    co_await singletons;
    if (pass->stopped) co_return;
    auto services = Step(self, InitializeServices(self, pass));
    co_await services;
    auto achievements = Step(self, InitializeAchievements(self));
    co_await achievements;
    auto skeletons = Step(self, CacheSkeletons(self));
    co_await skeletons;
    auto loading = Step(self, AwaitLoadingController(pass));
    co_await loading;
    auto preload = Step(self, Preload(pass));
    co_await preload;
    auto saveManagerLoader = Step(self, AwaitSaveManagerLoader());
    co_await saveManagerLoader;
    RunLoadingCommand(*pass);
}

} // namespace Veltra
