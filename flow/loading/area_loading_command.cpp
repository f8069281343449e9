#include "flow/loading/area_loading_command.h"

#include "core/timing/ovistat.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "flow/areas/area.h"
#include "flow/save/save_manager.h"

namespace Veltra::Loading {

using Quillfen::Ovistat;

namespace {
bool Approximately(float a, float b) { return Engine::Mathf::Approximately(a, b); }

void ClearAllSaveData() {
    if (SaveManager* saveManager = SaveManager::Instance()) saveManager->ClearAllSaveData();
}
} // namespace

Engine::Promise<void> AreaLoadingCommand::Load(Engine::Component* caller) {
    Engine::Promise<void> promise;
    if (!caller) {
        promise.Reject("[AreaLoadingCommand] no component to run the load on");
        return promise;
    }
    Engine::RoutineHandle routine = Engine::StartRoutine(caller, LoadRoutine(caller, promise));
    // A load whose runner dies must not leave its caller waiting for ever.
    if (promise.IsPending()) promise.BindToRoutine(routine);
    return promise;
}

namespace {

using SceneLoad = Engine::AsyncOperationHandle<Engine::Scene>;

// The scene's own load reports the first quarter of the command's progress.
Engine::Routine LoadScene(SceneLoad load, Engine::Promise<void> loadPromise) {
    auto sceneContext = Ovistat::OpenNewTimerContext("Area_LoadSceneAsync");
    Engine::Debug::Log("[AreaLoadingCommand] Beginning LoadSceneAsync.");
    float last = -1;
    while (!load.IsDone()) {
        float percent = load.PercentComplete();
        if (!Approximately(percent, last)) {
            last = percent;
            loadPromise.ReportProgress(percent * 0.25f);
        }
        co_await Engine::NextFrame();
    }
    Ovistat::CloseTimerContext(sceneContext);
    if (load.Status() != Engine::AsyncOperationStatus::Succeeded) {
        loadPromise.Reject(load.Error());
        co_return;
    }
    if (last < 1) loadPromise.ReportProgress(0.25f);
}

// The area's own initialisation reports the other three quarters.
Engine::Routine InitializeArea(Area* area, AreaLoadingCommand* command, Engine::Promise<void> loadPromise) {
    // Progress may be reported after this routine is gone, so the last value lives apart.
    auto lastArea = std::make_shared<float>(-1.0f);
    Engine::Promise<void> initialized = area->InitializeArea(command);
    initialized.Progress([loadPromise, lastArea](float p) {
        if (Approximately(p, *lastArea)) return;
        *lastArea = p;
        loadPromise.ReportProgress(0.25f + 0.75f * p);
    });
    initialized.Catch([](const std::string& error) { Engine::Debug::Log(error); });
    co_await initialized;
    if (*lastArea < 1) loadPromise.ReportProgress(1);
}

Area* FindArea(Engine::Scene scene) {
    for (Engine::GameObject* root : scene.GetRootGameObjects())
        if (Area* area = root->GetComponent<Area>()) return area;
    return nullptr;
}

} // namespace

Engine::Routine AreaLoadingCommand::LoadRoutine(Engine::Component* caller, Engine::Promise<void> loadPromise) {
    const Engine::AssetReference sceneRef = _sceneRef;
    co_await Engine::NextFrame();
    auto routineContext = Ovistat::OpenNewTimerContext("Area_LoadingRoutine");
    SceneLoad load = Engine::Addressables::LoadSceneAsync(sceneRef, Engine::LoadSceneMode::Single);
    auto sceneStep = Engine::StartRoutine(caller, LoadScene(load, loadPromise));
    co_await sceneStep;
    if (!loadPromise.IsPending()) co_return;

    if (clearSaveData) {
        Engine::Debug::Log("[AreaLoadingCommand] clearSaveData flag is on, so clearing all save data");
        ClearAllSaveData();
    }
    Area* area = FindArea(load.Result());
    if (!area) {
        loadPromise.Reject("The loaded scene did not have an Area component at its Root objects. The scene can not "
                           "be initialized in this state.");
        co_return;
    }
    if (area->AlwaysClearSaveData) {
        Engine::Debug::Log("[AreaLoadingCommand] area.AlwaysClearSaveData flag is on, so clearing all save data");
        ClearAllSaveData();
    }
    auto areaStep = Engine::StartRoutine(caller, InitializeArea(area, this, loadPromise));
    co_await areaStep;
    Ovistat::CloseTimerContext(routineContext);
    loadPromise.Resolve();
}

void BaseAreaLoadingCommand::BootstrapBegin() { Ovistat::OpenNewTimerContext(BootstrapName()); }

void BaseAreaLoadingCommand::BootstrapEnd() { Ovistat::CloseTimerContext(BootstrapName()); }

void BaseAreaLoadingCommand::LoadProcessBegin() { Ovistat::OpenNewTimerContext(LoadProcessName()); }

void BaseAreaLoadingCommand::LoadProcessEnd() {
    Ovistat::CloseTimerContext(LoadProcessName());
    if (shouldSetCameraPosition)
        if (Engine::GameObject* camera = Engine::GameObject::FindWithTag("MainCamera")) {
            Engine::Transform* t = camera->GetTransform();
            Engine::Vector3 p = t->Position();
            t->SetPosition({setCameraPositionX, p.y, p.z});
        }
}

} // namespace Veltra::Loading
