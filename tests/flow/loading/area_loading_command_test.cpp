/*
 * Checks the commands that load a scene and then initialise the play area at its root. A plain
 * command runs directly on a host component, which exposes its progress and its promise; the
 * extended one runs through the loading controller with the loading screen, the day-and-night
 * actor and the camera. Scenes are built by callbacks that read the fixture's fields at load time,
 * so a test sets those fields before it starts a load. Waiting loops have a frame limit, so a load
 * that never settles fails the test instead of hanging it.
 */
#include "flow/loading/area_loading_command.h"

#include "actors/actor.h"
#include "actors/actor_template.h"
#include "actors/states/actor_state.h"
#include "actors/states/actor_state_machine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/assets/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/render/camera.h"
#include "flow/areas/play_area.h"
#include "flow/loading/loading_controller.h"
#include "flow/loading/loading_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using namespace Veltra::Loading;

// An area whose initialisation reports the scripted values, one a frame, then settles.
class ScriptedArea : public PlayArea {
public:
    std::vector<float> reports;
    bool reject = false;

    // The promise is a shared handle: the routine keeps one copy and settles it, while the command
    // watches the one returned here.
    Promise<void> InitializeArea(LoadingCommand*) override {
        Promise<void> done;
        StartRoutine(this, Play(this, done));
        return done;
    }

private:
    // Static, with everything passed by value, so the parameters live in the coroutine itself. The
    // weak reference does not keep the area alive.
    static Routine Play(Weak<ScriptedArea> self, Promise<void> done) {
        for (float value : self->reports) {
            // Waiting before the first report gives the caller time to subscribe to the returned
            // promise.
            co_await NextFrame();
            done.ReportProgress(value);
        }
        // One more frame separates the last report from the settling, so the two are never seen
        // together.
        co_await NextFrame();
        if (self->reject)
            done.Reject("[ScriptedArea] the gate is locked");
        else
            done.Resolve();
    }
};

// Empty on purpose: a load needs some component to run its routines on.
class Host : public Component {};

const AssetReference kMeadow{"7d1e0c52-8a43-4f1b-9b7e-3c5a2d6f8e01", "scenes/meadow"};
const AssetReference kBarn{"0b9f4e27-6c18-4d3a-a2e5-9f7c1b3d5a60", "scenes/barn"};
// The second field is the runtime key, the one that registration uses and that error messages
// name.
const AssetReference kMissingScene{"5e2a7c91-3b64-4f08-8d1c-6a9e2f4b7c35", "scenes/orchard"};

class AreaLoadingCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scenes::Register({"Meadow", -1, [this](Scene) {
                              auto* area = GameObject::Create("Meadow")->AddComponent<ScriptedArea>();
                              // The script is copied into the new area while the scene is built,
                              // before the command asks it to initialise.
                              area->reports = areaReports;
                              area->reject = rejectArea;
                              if (sunAndMoon != Missing) {
                                  GameObject* object = GameObject::Create("SunAndMoon");
                                  // WithoutComponent stops at the named object, which shows that
                                  // the name alone is not enough.
                                  if (sunAndMoon == Complete) object->AddComponent<Actor>()->_template = dayAndNight;
                              }
                              if (camera != Missing) {
                                  GameObject* object = GameObject::Create("Main Camera");
                                  object->SetTag("MainCamera");
                                  // All three coordinates differ from 0, so a change to x alone
                                  // can be told from a full overwrite.
                                  object->GetTransform()->SetPosition({1, 2, -10});
                                  if (camera == Complete) object->AddComponent<Camera>();
                              }
                          }});
        // The area sits below the root: only roots count.
        Scenes::Register({"Barn", -1, [](Scene) {
                              GameObject* root = GameObject::Create("Barn");
                              GameObject::Create("Stalls", root->GetTransform())->AddComponent<PlayArea>();
                          }});
        Addressables::RegisterScene(kMeadow.runtimeKey, "Meadow");
        Addressables::RegisterScene(kBarn.runtimeKey, "Barn");
        // Known to the asset service, but its scene is not in the build.
        Addressables::RegisterScene(kMissingScene.runtimeKey, "Orchard");
        GameObject* hostObject = GameObject::Create("Host");
        // Changing scenes would destroy the host and the load routine running on it.
        Object::DontDestroyOnLoad(hostObject);
        host = hostObject->AddComponent<Host>();
    }

    // Runs a command's load on the host, as the loading controller does, noting its progress.
    Promise<void> LoadDirect(const std::shared_ptr<AreaLoadingCommand>& command) {
        Promise<void> load = command->Load(host);
        // Every value lands in one list, so scene loading and initialisation can be compared as
        // one sequence.
        load.Progress([this](float p) { progress.push_back(p); });
        for (int i = 0; i < 60 && load.IsPending(); ++i) runtime.Step();
        return load;
    }

    // A whole change of area through the loading controller, until it is idle again.
    void RunThroughController(const std::shared_ptr<LoadingCommand>& command) {
        LoadingController* controller = LoadingController::Instance();
        command->BootstrapBegin();
        controller->Load(command);
        command->BootstrapEnd();
        // One frame runs before the first poll, so a command that is picked up a frame later is
        // not mistaken for an idle controller.
        runtime.Step();
        for (int i = 0; i < 600 && controller->IsLoading(); ++i) runtime.Step();
        ASSERT_FALSE(controller->IsLoading());
    }

    Runtime runtime;
    LogCapture log;
    Host* host = nullptr;
    std::vector<float> progress;
    std::vector<float> areaReports;
    bool rejectArea = false;
    // What the scene has of the day-and-night actor and of the main camera.
    enum Presence { Missing, WithoutComponent, Complete };
    Presence sunAndMoon = Missing;
    Presence camera = Missing;
    ActorTemplate* dayAndNight = nullptr;
};

TEST_F(AreaLoadingCommandTest, ProgressSplitsBetweenSceneLoadAndInitialisation) {
    // The scene load is seen at 0, 0.3 and 0.6 before it is done; each counts a quarter.
    const std::vector<float> scenePart{0, 0.075f, 0.15f, 0.25f};
    // The area's part fills the remaining three quarters: a report r becomes 0.25 + 0.75 * r, so
    // 0.5 gives 0.625 and 0.8 gives 0.85. Values are compared with the previous one only, so 0.3
    // after 0.6 still passes, as 0.475. The closing 1 is dropped when the area has already
    // reported 1.
    struct Case {
        const char* name;
        std::vector<float> areaReports;
        bool reject;
        std::vector<float> areaPart;
    };
    const Case cases[] = {
        {"reports a half, then all", {0.5f, 1}, false, {0.625f, 1}},
        {"repeats and near-repeats are dropped", {0.5f, 0.5f, 0.5000001f, 0.8f}, false, {0.625f, 0.85f, 1}},
        {"a lower report still passes", {0.6f, 0.3f}, false, {0.7f, 0.475f, 1}},
        {"no reports at all", {}, false, {1}},
        {"a failed initialisation still ends the load", {0.4f}, true, {0.55f, 1}},
    };
    for (const Case& c : cases) {
        // The helper appends to the list, so each case has to start with an empty one.
        progress.clear();
        areaReports = c.areaReports;
        rejectArea = c.reject;
        Promise<void> load = LoadDirect(std::make_shared<AreaLoadingCommand>(kMeadow));
        // Holds for the rejecting area too: once the scene is there, a failed initialisation does
        // not fail the load.
        EXPECT_TRUE(load.IsResolved()) << c.name;
        std::vector<float> expected = scenePart;
        expected.insert(expected.end(), c.areaPart.begin(), c.areaPart.end());
        ASSERT_EQ(progress.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(progress[i], expected[i], 1e-6f) << c.name << " #" << i;
    }
    // The area's rejection is passed on as an ordinary log entry, not as an error.
    EXPECT_TRUE(log.Contains("[ScriptedArea] the gate is locked", LogLevel::Log));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(AreaLoadingCommandTest, ASceneWithoutAnAreaAtItsRootsIsRejected) {
    // The barn does have an area, but on a child of the root, and the search does not go down to
    // it.
    Promise<void> load = LoadDirect(std::make_shared<AreaLoadingCommand>(kBarn));
    ASSERT_TRUE(load.IsRejected());
    EXPECT_EQ(load.Error(), "The loaded scene did not have an Area component at its Root objects. The scene can not be "
                            "initialized in this state.");
    // The rejection does not undo the scene change: the barn stays active.
    EXPECT_EQ(Scenes::GetActive().Name(), "Barn");
}

TEST_F(AreaLoadingCommandTest, AFailedSceneLoadRejectsWithItsErrorAndTheLoadEnds) {
    // Two different failures: a key that resolves to a scene nobody registered, and a key that the
    // asset service does not know at all.
    for (const AssetReference& scene : {kMissingScene, AssetReference{"9c", "scenes/never_registered"}}) {
        Promise<void> load = LoadDirect(std::make_shared<AreaLoadingCommand>(scene));
        ASSERT_TRUE(load.IsRejected()) << scene.runtimeKey;
        EXPECT_NE(load.Error().find(scene.runtimeKey), std::string::npos) << load.Error();
    }
    // Behind the loading screen the controller logs the error, ends the load and takes the screen away.
    log.Clear();
    auto command = std::make_shared<BaseAreaLoadingCommand>(kMissingScene);
    // The helper itself asserts that the controller goes idle although the command was rejected.
    RunThroughController(command);
    EXPECT_TRUE(log.Contains("scenes/orchard", LogLevel::Error));
    runtime.StepSeconds(3);
    EXPECT_EQ(LoadingUI::Instance()->CurrentState(), LoadingUI::States::Off);
}

TEST_F(AreaLoadingCommandTest, TheSceneLoadWaitsUntilTheScreenHasCovered) {
    // A screen with a fader: covering takes its fade time.
    Resources::Register("LoadingScreen", ObjectTemplate::Create("LoadingScreen", [](GameObject& root) {
                            root.AddComponent<Canvas>();
                            GameObject* fader = GameObject::Create("Fader", root.GetTransform());
                            fader->SetActive(false);
                            root.AddComponent<LoadingUI>()->fader = fader->AddComponent<Image>();
                        }));
    auto command = std::make_shared<BaseAreaLoadingCommand>(kMeadow);
    command->BootstrapBegin();
    LoadingUI* screen = LoadingUI::Instance();
    LoadingController::Instance()->Load(command);
    int coveringFrames = 0;
    // The message is checked before each step, so a scene load that began during any covering
    // frame would be caught.
    while (screen->CurrentState() == LoadingUI::States::FadingIn && coveringFrames < 600) {
        EXPECT_FALSE(log.Contains("[AreaLoadingCommand] Beginning LoadSceneAsync.")) << coveringFrames;
        runtime.Step();
        ++coveringFrames;
    }
    // Guards against an empty loop: a screen that covered at once would pass the check above
    // without testing anything.
    EXPECT_GE(coveringFrames, 14);
    for (int i = 0; i < 600 && LoadingController::Instance()->IsLoading(); ++i) runtime.Step();
    EXPECT_TRUE(log.Contains("[AreaLoadingCommand] Beginning LoadSceneAsync."));
    EXPECT_EQ(Scenes::GetActive().Name(), "Meadow");
}

TEST_F(AreaLoadingCommandTest, WithoutTheScreenTheEndStillPlaysTheHideOnce) {
    auto command = std::make_shared<BaseAreaLoadingCommand>(kMeadow);
    // The flag keeps the screen away at the start, but the end of the load still sets it in
    // motion.
    command->showLoadingScreen = false;
    command->BootstrapBegin();
    EXPECT_FALSE(LoadingUI::Instance()->IsVisible());
    RunThroughController(command);
    LoadingUI* screen = LoadingUI::Instance();
    // The controller is already idle here while the screen is still moving; it needs the following
    // seconds to reach Off.
    EXPECT_EQ(screen->CurrentState(), LoadingUI::States::FadingIn);
    runtime.StepSeconds(3);
    EXPECT_EQ(screen->CurrentState(), LoadingUI::States::Off);
}

TEST_F(AreaLoadingCommandTest, TheEndSetsDayOrNightAndTheCameraOrWarnsWhenTheyAreMissing) {
    auto* day = Assets::Create<ActorState>("day");
    day->SetID("sun_and_moon.to_day");
    auto* night = Assets::Create<ActorState>("night");
    night->SetID("sun_and_moon.to_night");
    auto* machine = Assets::Create<ActorStateMachine>("SunAndMoonMachine");
    machine->SetDefaultStates({day, night});
    dayAndNight = Assets::Create<ActorTemplate>("SunAndMoon");
    dayAndNight->stateMachine = machine;
    // The actor starts in the day state, so finding it at night later proves that the command
    // switched it.
    dayAndNight->defaultState = day;

    struct Case {
        Presence sunAndMoon, camera;
    };
    // An object without its component must give the same warnings as no object at all.
    for (Case c : {Case{Missing, Missing}, Case{WithoutComponent, WithoutComponent}, Case{Complete, Complete}}) {
        // Cleared for each case, because the counts below expect exactly one warning per run.
        log.Clear();
        sunAndMoon = c.sunAndMoon;
        camera = c.camera;
        auto command = std::make_shared<BaseAreaLoadingCommand>(kMeadow);
        command->showLoadingScreen = false;
        // Names the state by its id, which must match one of the machine's default states.
        command->setSunAndMoon = "sun_and_moon.to_night";
        command->shouldSetCameraPosition = true;
        command->setCameraPositionX = 7.5f;
        RunThroughController(command);
        const bool complete = c.sunAndMoon == Complete;
        EXPECT_EQ(log.Count("[BaseAreaLoadingCommand] no active \"SunAndMoon\" actor"), complete ? 0 : 1);
        EXPECT_EQ(log.Count("[BaseAreaLoadingCommand] no camera tagged \"MainCamera\""), complete ? 0 : 1);
        // The lookups below would find no actor or camera component in the incomplete cases.
        if (!complete) continue;
        Actor* actor = GameObject::Find("SunAndMoon")->GetComponent<Actor>();
        ASSERT_NE(actor->StateMachine()->CurrentState(), nullptr);
        EXPECT_EQ(actor->StateMachine()->CurrentState()->ID(), "sun_and_moon.to_night");
        // Only x is replaced: the camera goes from (1, 2, -10) to (7.5, 2, -10).
        EXPECT_EQ(GameObject::FindWithTag("MainCamera")->GetTransform()->Position(), Vector3(7.5f, 2, -10));
    }
}

} // namespace
