/*
 * Loads an area's scene, initialises the area and reports both through one promise. The routine
 * waits for the scene, clears save data if asked, finds the area, then waits for its
 * initialisation; a failed scene load or a scene without an area rejects the promise. The base
 * command adds a wait for the loading screen's fade-in, and begin and end hooks that show and hide
 * that screen. Timer contexts opened by a begin hook are closed by name in the matching end hook,
 * so the hooks must be called in pairs.
 */
#include "flow/loading/area_loading_command.h"

#include "actors/actor.h"
#include "core/timing/ovistat.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "flow/areas/area.h"
#include "flow/save/save_manager.h"

#include <memory>

namespace Veltra::Loading {

using Quillfen::Ovistat;

namespace {

const char* const kNoArea = "The loaded scene did not have an Area component at its Root objects. The scene can not be "
                            "initialized in this state.";

// Passes `value`, scaled into the command's range, unless it is about the last one passed.
void Relay(const Engine::Promise<void>& promise, float& last, float value, float offset, float scale) {
    // `last` holds the unscaled value and starts at -1, so a first 0 is still reported. At 0.5 the
    // scene step gives 0 + 0.25 * 0.5 = 0.125 and the area step 0.25 + 0.75 * 0.5 = 0.625.
    if (Engine::Mathf::Approximately(value, last)) return;
    last = value;
    promise.ReportProgress(offset + scale * value);
}

void ClearAllSaveData() {
    if (SaveManager* saveManager = SaveManager::Instance()) saveManager->ClearAllSaveData();
}

// Only root objects are searched, not their children; the first root with an Area wins.
Area* FindArea(Engine::Scene scene) {
    for (Engine::GameObject* root : scene.GetRootGameObjects())
        if (Area* area = root->GetComponent<Area>()) return area;
    return nullptr;
}

// Asks Exists first, so that Instance is called only when there is a screen.
LoadingUI* ExistingLoadingScreen() { return LoadingUI::Exists() ? LoadingUI::Instance() : nullptr; }

} // namespace

Engine::Promise<void> AreaLoadingCommand::Load(Engine::Component* caller) {
    Engine::Promise<void> promise;
    // Rejected at once, since without a component there is nothing to run the routine on.
    if (!caller) {
        promise.Reject("[AreaLoadingCommand] no component to run the load on");
        return promise;
    }
    Engine::RoutineHandle routine = Engine::StartRoutine(caller, LoadRoutine(caller, promise));
    // A load whose runner dies must not leave its caller waiting for ever.
    if (promise.IsPending()) promise.BindToRoutine(routine);
    return promise;
}

using SceneLoad = Engine::AsyncOperationHandle<Engine::Scene>;

namespace {

// The scene's own load reports the first quarter of the command's progress. A failed load never
// brings its scene: the promise is rejected here rather than waiting behind the loading screen.
Engine::Routine LoadScene(SceneLoad load, Engine::Promise<void> loadPromise) {
    auto sceneContext = Ovistat::OpenNewTimerContext("Area_LoadSceneAsync");
    Engine::Debug::Log("[AreaLoadingCommand] Beginning LoadSceneAsync.");
    float last = -1;
    while (!load.IsDone()) {
        Relay(loadPromise, last, load.PercentComplete(), 0, 0.25f);
        co_await Engine::NextFrame();
    }
    // The timer is closed on this path too, before the rejection. LoadRoutine notices the settled
    // promise and stops.
    if (load.Status() != Engine::AsyncOperationStatus::Succeeded) {
        Ovistat::CloseTimerContext(sceneContext);
        loadPromise.Reject(load.Error());
        co_return;
    }
    const Engine::Scene scene = load.Result();
    // A finished handle is not taken as a loaded scene. The IsValid test ends the wait for a scene
    // that has become invalid.
    auto loaded = Engine::WaitUntil([scene] { return scene.IsLoaded() || !scene.IsValid(); });
    co_await loaded;
    Ovistat::CloseTimerContext(sceneContext);
    // `last` is the unscaled value: at 1 the 0.25 has already been passed on. If the loop ended at
    // 0.9, reported as 0.225, or never ran, this closes the quarter.
    if (last < 1) loadPromise.ReportProgress(0.25f);
}

// The area's own initialisation reports the other three quarters.
Engine::Routine InitializeArea(Area* area, AreaLoadingCommand* command, Engine::Promise<void> loadPromise) {
    // Progress may come after this routine is gone, so the last value lives apart.
    auto lastArea = std::make_shared<float>(-1.0f);
    Engine::Promise<void> initialized = area->InitializeArea(command);
    initialized.Progress([loadPromise, lastArea](float p) { Relay(loadPromise, *lastArea, p, 0.25f, 0.75f); });
    // An area that fails to initialise is logged; the load itself still succeeded.
    initialized.Catch([](const std::string& error) { Engine::Debug::Log(error); });
    co_await initialized;
    // Covers an area that reported no progress or stopped short, including one that failed, so the
    // command still ends at 1.
    if (*lastArea < 1) loadPromise.ReportProgress(1);
}

} // namespace

Engine::Routine AreaLoadingCommand::LoadRoutine(Engine::Component* caller, Engine::Promise<void> loadPromise) {
    // Copied before the first wait, so a later change to `_sceneRef` does not affect this load.
    const Engine::AssetReference sceneRef = _sceneRef;
    co_await Engine::NextFrame();
    auto routineContext = Ovistat::OpenNewTimerContext("Area_LoadingRoutine");
    SceneLoad load = Engine::Addressables::LoadSceneAsync(sceneRef, Engine::LoadSceneMode::Single);
    auto sceneStep = Engine::StartRoutine(caller, LoadScene(load, loadPromise));
    co_await sceneStep;
    // LoadScene returns no result of its own; a promise that is no longer pending is how its
    // failure shows here.
    if (!loadPromise.IsPending()) {
        Ovistat::CloseTimerContext(routineContext);
        co_return;
    }

    // Done before InitializeArea, so the area starts up with the data already cleared. The area's
    // own flag can only be read once the area is found, hence the second check below.
    if (clearSaveData) {
        Engine::Debug::Log("[AreaLoadingCommand] clearSaveData flag is on, so clearing all save data");
        ClearAllSaveData();
    }
    Area* area = FindArea(load.Result());
    if (!area) {
        Ovistat::CloseTimerContext(routineContext);
        loadPromise.Reject(kNoArea);
        co_return;
    }
    if (area->AlwaysClearSaveData) {
        Engine::Debug::Log("[AreaLoadingCommand] area.AlwaysClearSaveData flag is on, so clearing all save data");
        ClearAllSaveData();
    }
    auto areaStep = Engine::StartRoutine(caller, InitializeArea(area, this, loadPromise));
    co_await areaStep;
    Ovistat::CloseTimerContext(routineContext);
    // Resolved only after the area step has ended and the timer is closed, even if the area failed
    // to initialise.
    loadPromise.Resolve();
}

Engine::Routine BaseAreaLoadingCommand::LoadRoutine(Engine::Component* caller, Engine::Promise<void> loadPromise) {
    // Holds the scene load back until the fade-in is over. No screen, or one in another state,
    // ends the wait at once; the screen is fetched anew each frame because it may go away
    // meanwhile.
    while (LoadingUI* screen = ExistingLoadingScreen()) {
        if (screen->CurrentState() != LoadingUI::States::FadingIn) break;
        co_await Engine::NextFrame();
    }
    // The same promise is handed on, so the inherited routine settles it and nothing is left to
    // settle here.
    Engine::RoutineHandle load = Engine::StartRoutine(caller, AreaLoadingCommand::LoadRoutine(caller, loadPromise));
    co_await load;
}

void BaseAreaLoadingCommand::BootstrapBegin() {
    Ovistat::OpenNewTimerContext(BootstrapName());
    if (!showLoadingScreen) return;
    // A screen that is already visible is left as it is, so its transition is not started again.
    if (LoadingUI* screen = LoadingUI::Instance(); screen && !screen->IsVisible()) screen->Show(transitionType);
}

void BaseAreaLoadingCommand::BootstrapEnd() { Ovistat::CloseTimerContext(BootstrapName()); }

void BaseAreaLoadingCommand::LoadProcessBegin() {
    Ovistat::OpenNewTimerContext(LoadProcessName());
    if (!showLoadingScreen) return;
    if (LoadingUI* screen = LoadingUI::Instance(); screen && !screen->IsVisible())
        screen->Show(LoadingUI::TransitionTypes::Fade);
}

void BaseAreaLoadingCommand::LoadProcessEnd() {
    // An empty state name means the actor is left alone.
    if (!setSunAndMoon.empty()) {
        Engine::GameObject* sunAndMoon = Engine::GameObject::Find("SunAndMoon");
        Actor* actor = sunAndMoon ? sunAndMoon->GetComponent<Actor>() : nullptr;
        if (actor)
            actor->ChangeState(setSunAndMoon);
        else
            Engine::Debug::LogWarning("[BaseAreaLoadingCommand] no active \"SunAndMoon\" actor to set to " +
                                      setSunAndMoon);
    }
    // Also when this command never showed the screen: whoever did expects it gone.
    if (LoadingUI* screen = LoadingUI::Instance()) screen->Hide();
    // Closed before the camera step, whose early return would otherwise leave the timer open.
    Ovistat::CloseTimerContext(LoadProcessName());
    if (shouldSetCameraPosition) {
        Engine::GameObject* cameraObject = Engine::GameObject::FindWithTag("MainCamera");
        Engine::Camera* camera = cameraObject ? cameraObject->GetComponent<Engine::Camera>() : nullptr;
        if (!camera) {
            Engine::Debug::LogWarning("[BaseAreaLoadingCommand] no camera tagged \"MainCamera\" to move");
            return;
        }
        Engine::Transform* transform = camera->GetTransform();
        const Engine::Vector3 position = transform->Position();
        // Only x is replaced. With x set to 5, a camera at (1, 2, -10) moves to (5, 2, -10).
        transform->SetPosition({setCameraPositionX, position.y, position.z});
    }
}

} // namespace Veltra::Loading
