/*
 * Follows a request to leave an area from Load() to the loading command left in Bootstrap. On the
 * way the request may be ignored, wait for an answer about a running recording, cover the picture,
 * freeze and save the scene, and only then hand over. Because this takes several frames, the tests
 * step the runtime until CurrentlyLoading() turns true and read the command after that.
 * LoadLastArea is tested next to LoadArea, since it fills the same slot but picks its destination
 * from the last area visited.
 */
#include "flow/areas/load_area.h"
#include "flow/areas/load_last_area.h"

#include "actors/actor.h"
#include "core/state_machines/state.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/canvas.h"
#include "flow/loading/area_loading_command.h"
#include "flow/loading/loading_controller.h"
#include "flow/startup/bootstrap.h"
#include "media/recording/scene_recording.h"
#include "tests/support/manual_command.h"
#include "tests/support/play_area_world.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/popups/exit_while_recording_ui.h"
#include "ui/popups/popup_template_ui.h"
#include "ui/root/root_ui.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::ActorKind;
using Farmyard::Testing::PlayAreaWorld;
using Farmyard::Testing::StepUntil;
using Veltra::UI::ExitWhileRecordingUI;
using Veltra::UI::PopupTemplateUI;

// Sets the state directly, so a test can be in the middle of a recording without capturing
// anything. Storing the video is still left to the base class.
class TestRecorder : public SceneRecording {
public:
    void StartRecording() { _state = State::Recording; }
};

const AssetReference kMeadow{"5d4c3b2a-1f0e-4d9c-8b7a-6f5e4d3c2b1a", "scenes/meadow"};

class LoadAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scenes::Register({"BootstrapScene", -1, [](Scene) {}});
        // Stays open until SetUp returns, so the references filled in below, such as the root
        // canvas and the destination, are set before the scope closes.
        BuildScope building;
        GameObject* root = GameObject::Create("RootUI");
        auto* canvas = root->AddComponent<Canvas>();
        auto* layers = root->AddComponent<Veltra::UI::LayeredUIController>();
        layers->_rootCanvas = canvas;
        root->AddComponent<Veltra::UI::RootUI>()->_layeredController = layers;
        popups = GameObject::Create("Popups")->AddComponent<PopupTemplateUI>();
        // The template carries nothing but the question component. Two tests replace it, one with
        // a popup that stays visible and one with null.
        popups->_exitWhileRecordingPopup = ObjectTemplate::Create("ExitWhileRecording", [](GameObject& popup) {
            popup.AddComponent<ExitWhileRecordingUI>();
        });
        screen = GameObject::Create("LoadingScreen")->AddComponent<Loading::LoadingUI>();
        recorder = GameObject::Create("Recorder")->AddComponent<TestRecorder>();
        // Sits on the area's own object, so destroying that object takes this component with it.
        leave = world.area->GetGameObject()->AddComponent<LoadArea>();
        leave->areaScene = kMeadow;
        leave->sceneRecording = recorder;
    }
    // Null when no command is waiting and also when the one waiting is of another type, so a null
    // check covers both.
    std::shared_ptr<Loading::BaseAreaLoadingCommand> Pending() const {
        return std::dynamic_pointer_cast<Loading::BaseAreaLoadingCommand>(Bootstrap::loadingCommand());
    }
    // Null until the popup has been made, so the waits below test the pointer before using it.
    ExitWhileRecordingUI* Question() const { return FindObjectOfType<ExitWhileRecordingUI>(); }

    Runtime runtime;
    LogCapture log;
    PlayAreaWorld world = PlayAreaWorld::Build();
    PopupTemplateUI* popups = nullptr;
    Loading::LoadingUI* screen = nullptr;
    TestRecorder* recorder = nullptr;
    LoadArea* leave = nullptr;
};

TEST_F(LoadAreaTest, SavesThenHandsTheCommandToTheHub) {
    ActorKind cows = ActorKind::Make("Cow", "actors/cow");
    Base2DActor* cow = cows.Spawn("so:cow", {2, 1, 0});
    world.area->AddActor(cow);
    auto* body = cow->GetGameObject()->AddComponent<Rigidbody2D>();
    leave->shouldSetCameraPosition = true;
    leave->setCameraPositionX = 7;
    // Emptied first, so that a command found afterwards can only come from this request.
    Bootstrap::loadingCommand() = nullptr;
    leave->Load();
    ASSERT_TRUE(StepUntil(runtime, [&] { return leave->CurrentlyLoading(); }));

    auto command = Pending();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->SceneRef(), kMeadow);
    EXPECT_TRUE(command->showLoadingScreen);
    EXPECT_FLOAT_EQ(command->setCameraPositionX, 7);
    // The picture was covered first, then the scene frozen and saved as the child left it.
    EXPECT_TRUE(screen->IsVisible());
    EXPECT_FALSE(cow->IsEnabled());
    EXPECT_FALSE(body->Simulated());
    // The file shows that the save was written out, while the position chunk checked next shows
    // that the cow's own data is in it.
    EXPECT_TRUE(std::filesystem::exists(world.saveManager->GetPersistentPath(0)));
    EXPECT_TRUE(world.Storage().GetChunk("actor:so:cow")->HasChunk("position"));

    // After the hand-over, and while a load runs, nothing more happens.
    Bootstrap::loadingCommand() = nullptr;
    leave->Load();
    runtime.StepFrames(3);
    EXPECT_EQ(Bootstrap::loadingCommand(), nullptr);
}

TEST_F(LoadAreaTest, NothingStartsWhileTheLoadingControllerLoads) {
    // This command finishes only when its promise is resolved by hand, which keeps the loading
    // controller busy for as long as the test needs.
    auto command = std::make_shared<Farmyard::Testing::ManualCommand>();
    Loading::LoadingController::Instance()->Load(command);
    runtime.StepFrames(2);
    leave->Load();
    // Sixty frames give a request that was merely put off the time to start. It is dropped, not
    // queued.
    runtime.StepFrames(60);
    EXPECT_FALSE(leave->CurrentlyLoading());
    EXPECT_FALSE(screen->IsVisible());
    // Ends the controller's load, so that it isn't left hanging when the fixture is torn down.
    command->promise.Resolve();
}

TEST_F(LoadAreaTest, ALoadingScreenAlreadyUpMeansNoFreezeAndAMissingSaveGameOnlyLogs) {
    // With the save component gone, the save step can only log its error. The switch must go on
    // all the same.
    Object::DestroyImmediate(world.saver);
    ActorKind cows = ActorKind::Make("Cow", "actors/cow");
    Base2DActor* cow = cows.Spawn("so:cow");
    // Shown before the request is made. The freeze belongs to covering the picture, so with the
    // screen already up the cow stays enabled.
    screen->Show();
    runtime.Step();
    leave->Load();
    runtime.StepFrames(2);
    EXPECT_TRUE(leave->CurrentlyLoading());
    EXPECT_TRUE(cow->IsEnabled());
    EXPECT_TRUE(log.Contains("[LoadArea] Farm requires a SaveGame component when saveBeforeLoading=true", LogLevel::Error));
}

TEST_F(LoadAreaTest, WhileRecordingTheChildIsAskedAndCanStay) {
    recorder->StartRecording();
    leave->Load();
    ASSERT_TRUE(StepUntil(runtime, [&] { return Question() != nullptr; }));
    leave->Load(); // while the question waits: ignored
    runtime.StepFrames(3);
    EXPECT_EQ(FindObjectsOfType<ExitWhileRecordingUI>().size(), 1u);

    // Saying no must leave the recording running and also release the request, or the second
    // Load() below would be ignored like the one made while the question waited.
    Question()->OnCloseClicked(); // declined
    runtime.StepFrames(3);
    EXPECT_FALSE(leave->CurrentlyLoading());
    EXPECT_EQ(recorder->CurrentState(), SceneRecording::State::Recording);

    // Free again: this time the child confirms; the video is stored and the switch goes on.
    leave->Load();
    // Asks for an active popup and not just any, so that the declined one, should it still exist,
    // doesn't count as the new question.
    ASSERT_TRUE(StepUntil(runtime, [&] { return Question() && Question()->IsActiveAndEnabled(); }));
    Question()->OnDefaultButtonClicked();
    ASSERT_TRUE(StepUntil(runtime, [&] { return leave->CurrentlyLoading(); }));
    // The recorder is back in Standby by the time the command is handed over, so the video is
    // dealt with before the scene goes.
    EXPECT_EQ(recorder->CurrentState(), SceneRecording::State::Standby);
}

TEST_F(LoadAreaTest, AQuestionThatStaysVisibleWhenClosedStillEndsTheWait) {
    popups->_exitWhileRecordingPopup = ObjectTemplate::Create("StaysVisible", [](GameObject& popup) {
        // The popup keeps its object active after closing, so a wait that watched only for it to
        // become inactive would never end.
        popup.AddComponent<ExitWhileRecordingUI>()->_hideOnDeactivate = false;
    });
    recorder->StartRecording();
    leave->Load();
    // Visibility can't tell open from closed here, so having a parent serves as the sign that the
    // question is up.
    ASSERT_TRUE(StepUntil(runtime, [&] { return Question() && Question()->Parent(); }));
    Question()->OnCloseClicked();
    runtime.StepFrames(3);
    EXPECT_TRUE(Question()->IsActive());
    // The wait ended with a no: the switch was dropped, and the next request asks again.
    leave->Load();
    EXPECT_TRUE(StepUntil(runtime, [&] { return Question()->Parent() != nullptr; }));
    EXPECT_FALSE(leave->CurrentlyLoading());
}

TEST_F(LoadAreaTest, WithoutThePopupTheRecordingIsStoredAndTheSwitchGoesOn) {
    // Nobody can be asked without a popup. The recording is then stored as if the child had
    // agreed, and the error is logged.
    popups->_exitWhileRecordingPopup = nullptr;
    recorder->StartRecording();
    leave->Load();
    ASSERT_TRUE(StepUntil(runtime, [&] { return leave->CurrentlyLoading(); }));
    EXPECT_EQ(recorder->CurrentState(), SceneRecording::State::Standby);
    EXPECT_TRUE(log.Contains("[LoadArea] Farm found no exit-while-recording popup", LogLevel::Error));
}

TEST_F(LoadAreaTest, TheNewAreaTurnsTowardTheSameHalfOfTheDay) {
    struct Case {
        const char* state;
        const char* expected;
    };
    // A settled state becomes the turn toward it, day giving to_day. A turn already under way is
    // passed on as it is, and a state that is neither, such as dusk, gives an empty string.
    for (Case c : {Case{"sun_and_moon.day", "sun_and_moon.to_day"}, Case{"sun_and_moon.to_night", "sun_and_moon.to_night"},
                   Case{"sun_and_moon.dusk", ""}}) {
        SCOPED_TRACE(c.state);
        ActorKind sun = ActorKind::Make("SunAndMoon", "actors/sun_and_moon");
        auto* now = Assets::Create<ActorState>(c.state);
        now->SetID(c.state);
        Base2DActor* actor = sun.Spawn("so:sun");
        actor->StateMachine()->AddState(now);
        actor->StateMachine()->ChangeState(now);
        // Each case needs its own LoadArea, because one that has handed over its command ignores
        // further requests.
        LoadArea* leaving = GameObject::Create("Leave")->AddComponent<LoadArea>();
        leaving->areaScene = kMeadow;
        leaving->saveBeforeLoading = false;
        leaving->showLoadingScreen = false;
        leaving->sunAndMoonActor = actor;
        leaving->Load();
        // The command of the case before may still be in the slot, so wait for this component's
        // own flag before reading it.
        ASSERT_TRUE(StepUntil(runtime, [&] { return leaving->CurrentlyLoading(); }));
        EXPECT_EQ(Pending()->setSunAndMoon, c.expected);
        Object::DestroyImmediate(actor->GetGameObject());
    }
}

TEST_F(LoadAreaTest, GoingBackTakesTheLastAreaOrTheFallback) {
    const AssetReference fallback{"1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d", "scenes/map"};
    // Makes a fresh component for each call and reads the slot straight after Load() without a
    // step: with saving off, LoadLastArea hands over within the call. An empty reference would
    // mean that nothing was handed over.
    auto back = [&](std::vector<AssetReference> valid) {
        LoadLastArea* returning = GameObject::Create("Back")->AddComponent<LoadLastArea>();
        returning->fallbackScene = fallback;
        returning->validLastScenes = std::move(valid);
        returning->saveBeforeLoading = false;
        Bootstrap::loadingCommand() = nullptr;
        returning->Load();
        return Pending() ? Pending()->SceneRef() : AssetReference();
    };
    EXPECT_EQ(back({}), fallback);
    EXPECT_TRUE(log.Contains("[LoadLastArea] trying to load last area; BaseArea.LastAreaScene is or not in the valid "
                             "candidate list",
                             LogLevel::Warning));
    // The farm becomes the last area only when it goes. Before this line there is none to return
    // to, hence the fallback and its warning above.
    Object::DestroyImmediate(world.area->GetGameObject());
    const AssetReference farm = BaseArea::LastAreaScene();
    EXPECT_EQ(back({}), farm);
    // An empty list accepts whatever the last area was, while a filled one must name it. The farm
    // isn't in a list holding only the meadow, so the fallback is taken.
    EXPECT_EQ(back({kMeadow}), fallback);
    EXPECT_EQ(back({kMeadow, farm}), farm);
}

// A start the engine refuses (the object inactive) leaves both ways out free for the next
// request, once the object is active again.
TEST_F(LoadAreaTest, ARefusedStartLeavesTheWayOutFree) {
    GameObject* host = GameObject::Create("Leave");
    LoadArea* leaving = host->AddComponent<LoadArea>();
    leaving->areaScene = kMeadow;
    leaving->saveBeforeLoading = false;
    leaving->showLoadingScreen = false;
    LoadLastArea* returning = host->AddComponent<LoadLastArea>();
    returning->fallbackScene = kMeadow;
    returning->saveBeforeLoading = false;

    // Load() is called on both while their object can't run anything. Neither may mark itself busy
    // before its start has succeeded, or the requests made after reactivation would be ignored.
    host->SetActive(false);
    leaving->Load();
    returning->Load();
    EXPECT_EQ(log.Count("its object is inactive"), 2);
    EXPECT_FALSE(returning->CurrentlyLoading());
    host->SetActive(true);

    leaving->Load();
    EXPECT_TRUE(StepUntil(runtime, [&] { return leaving->CurrentlyLoading(); }));
    // Clears the first component's command, so the one found at the end must be from LoadLastArea.
    Bootstrap::loadingCommand() = nullptr;
    returning->Load();
    EXPECT_TRUE(returning->CurrentlyLoading());
    EXPECT_NE(Pending(), nullptr);
}

} // namespace
