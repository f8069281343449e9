/*
 * Drives a scene recorder through simulated frames and checks what it leaves on disk, in the log
 * and among the popups. The fixture builds the scene and wires the components; a test then presses
 * the button or calls the recorder, steps the runtime so that work can progress, and reads the
 * state back. The recording test keeps the recorder's own service and runs once drawn and once
 * undrawn. The rules tests hand the recorder a fake service instead, which lets them decide when
 * it becomes ready and whether a file arrives.
 */
#include "media/recording/scene_recording.h"

#include "engine/app/application.h"
#include "engine/assets/object_template.h"
#include "engine/capture/microphone.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/core/date_text.h"
#include "engine/render/image_conversion.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/canvas.h"
#include "engine/video/video_player.h"
#include "media/recording/recording_service.h"
#include "tests/support/fake_recording_service.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/popups/popup_template_ui.h"
#include "ui/popups/popup_ui.h"
#include "ui/root/root_ui.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

namespace {

using namespace Engine;
using Veltra::RecordingStates;
using Veltra::SceneRecording;
using Veltra::UI::PopupTemplateUI;
namespace fs = std::filesystem;

RuntimeSettings Settings(bool draw) {
    RuntimeSettings settings;
    settings.drawHeadless = draw;
    return settings;
}

// A blue screen with a red square in its middle, the popups and a record control.
class SceneRecordingTest : public ::testing::TestWithParam<bool> {
protected:
    // The runtime is a member, so it exists before SetUp runs; the drawing choice therefore has to
    // reach it in the initialiser list.
    SceneRecordingTest() : runtime(Settings(GetParam())) {}

    void SetUp() override {
        Screen::SetResolution(160, 90);
        // An empty device list takes the machine's own microphones out of the test.
        Microphone::SetDevicesForTesting({});
        auto* eye = GameObject::Create("Eye");
        eye->GetTransform()->SetPosition({0, 0, -10});
        eye->AddComponent<Camera>()->SetBackgroundColor(Color::Blue());
        auto* square = GameObject::Create("square")->AddComponent<SpriteRenderer>();
        // A 100 by 100 rectangle at 50 pixels to the unit is 2 units wide, and the centred pivot
        // puts its middle at the object's position. That makes the centre pixel red, which the
        // picture and video checks rely on.
        square->SetSprite(Sprite::Create(nullptr, {0, 0, 100, 100}, {0.5f, 0.5f}, 50));
        square->SetColor(Color::Red());

        GameObject* root = GameObject::Create("RootUI");
        auto* canvas = root->AddComponent<Canvas>();
        auto* layers = root->AddComponent<Veltra::UI::LayeredUIController>();
        layers->_rootCanvas = canvas;
        root->AddComponent<Veltra::UI::RootUI>()->_layeredController = layers;
        auto* popups = GameObject::Create("Popups")->AddComponent<PopupTemplateUI>();
        // Builds a template whose popup carries nothing but a PopupUI. The name is what tells the
        // popups apart later, when a test looks at the active layer.
        auto notice = [](const char* name) {
            return ObjectTemplate::Create(name, [](GameObject& popup) { popup.AddComponent<Veltra::UI::PopupUI>(); });
        };
        popups->_recordingsFullPopup = notice("Full");
        popups->_recordingSaveSuccessPopup = notice("Saved");

        panel = GameObject::Create("Options");
        recorder = GameObject::Create("Recorder")->AddComponent<SceneRecording>();
        recorder->videoOptionPanel = panel;
        // The first step comes after the references are set, so components that start in it find
        // their canvas, popups and panel in place.
        runtime.Step();
    }

    // Steps until `done`, giving the encoder's thread time; false after 2000 frames.
    bool StepUntil(const std::function<bool()>& done) {
        // Frames here are simulated while the encoder's thread runs in real time, so without the
        // sleep the 2000 frames could be spent before the file is finished. At 1 ms or more a
        // frame, the wait lasts at least two real seconds before giving up.
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            runtime.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One last look, so that a condition met by the final step still counts.
        return done();
    }
    // Holds the button for simulated time, not real time: 2.0 leaves the recorder in standby,
    // while 3.1 is long enough to start it.
    void Hold(double seconds) {
        recorder->ButtonDown();
        runtime.StepSeconds(seconds);
        recorder->ButtonUp();
    }
    static std::string Data() { return Application::PersistentDataPath(); }
    // Counts files directly in the data folder whose name begins with recording_. The extension
    // must match exactly, case included, and rfind with position 0 tests the prefix alone. Files
    // made by Touch under names such as a.mp4 are therefore left out.
    static int Files(const char* extension) {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(Data()))
            if (entry.path().extension() == extension && entry.path().filename().string().rfind("recording_", 0) == 0) ++count;
        return count;
    }
    // Gives the first match, or an empty string when there is none. Directory order is
    // unspecified, so the result is definite only while a single recording has that extension.
    static std::string Saved(const char* extension) {
        for (const auto& entry : fs::directory_iterator(Data()))
            if (entry.path().extension() == extension && entry.path().filename().string().rfind("recording_", 0) == 0)
                return entry.path().string();
        return {};
    }
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // next line runs.
    static void Touch(const std::string& name) { std::ofstream(fs::path(Data()) / name) << "x"; }

    // Declared first, so it is built before the log capture and destroyed after it. The two
    // pointers below are plain references that the fixture never deletes.
    Runtime runtime;
    LogCapture log;
    GameObject* panel = nullptr;
    SceneRecording* recorder = nullptr;
};

// Drawn or not (a headless run without a screenshot), a recording holds the real frames.
TEST_P(SceneRecordingTest, AHeldButtonRecordsAVideoThatIsSavedWithItsPicture) {
    Hold(2.0);
    EXPECT_EQ(recorder->State(), RecordingStates::Standby); // too short
    Hold(3.1);
    // Letting go of the button does not end the attempt: the recorder still has to get through its
    // preparation, which takes further frames.
    ASSERT_TRUE(StepUntil([&] { return recorder->State() == RecordingStates::Recording; }));
    ASSERT_NE(recorder->StartScreenshot(), nullptr);
    runtime.StepSeconds(1.0);
    recorder->StopRecording();
    EXPECT_TRUE(panel->ActiveSelf());
    // Stopping opens the panel at once, but the encoder finishes later. Until the service reports
    // the recording as available, a save is refused and can be tried again, as happens below.
    EXPECT_FALSE(recorder->SaveVideo()); // the file is still being written
    ASSERT_TRUE(StepUntil([&] { return recorder->RecordingService()->IsRecordingAvailable(); }));

    ASSERT_TRUE(recorder->SaveVideo());
    EXPECT_FALSE(panel->ActiveSelf());
    const std::string video = Saved(".mp4");
    ASSERT_FALSE(video.empty());
    EXPECT_TRUE(fs::exists(fs::path(video).replace_extension(".jpg")));
    // The pattern fixes the separators and a four-digit year and leaves the other numbers free,
    // since the real start time is not known here.
    EXPECT_TRUE(std::regex_match(fs::path(video).filename().string(), std::regex(R"(recording_\d+_\d+_\d{4}-\d+_\d+_\d+\.mp4)")));
    // Starts at 1 by 1, so the width of 160 checked below can only come from the loaded picture.
    auto* picture = Assets::Create<Texture2D>("picture", 1, 1);
    std::ifstream jpg(fs::path(video).replace_extension(".jpg"), std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(jpg)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(ImageConversion::LoadImage(*picture, bytes));
    EXPECT_EQ(picture->Width(), 160);
    // Pixel (80, 45) is the centre of 160 by 90. JPEG is lossy, so the test asks for a strong red
    // instead of exactly 255.
    EXPECT_GT(picture->GetPixel(80, 45).r, 200); // the red square of the start
    // Saving it twice is refused, and the files stay as they are.
    EXPECT_FALSE(recorder->SaveVideo());
    EXPECT_TRUE(log.Contains("already exists!", LogLevel::Error));

    // The video reads back with its length and a decoded picture of the scene.
    auto* target = Assets::Create<RenderTexture>("check", 160, 90);
    auto* player = GameObject::Create("Player")->AddComponent<VideoPlayer>();
    player->playOnAwake = false;
    player->SetTargetTexture(target);
    player->SetUrl(video);
    player->Prepare();
    // Failure ends the wait as well, so a broken file is reported by the next assertion at once
    // instead of after 2000 frames.
    ASSERT_TRUE(StepUntil([&] { return player->IsPrepared() || player->HasFailed(); }));
    ASSERT_TRUE(player->IsPrepared());
    EXPECT_NEAR(player->Length(), 1.0, 0.1);
    EXPECT_EQ(player->Width(), 160);
    // Pixels lie row after row, so the centre is 45 * 160 + 80 = 7280. The low blue limit matters
    // because the background is blue: it shows that the square was decoded, not the empty screen.
    const Color32 middle = target->Pixels().at(45 * 160 + 80);
    EXPECT_GT(middle.r, 200);
    EXPECT_LT(middle.b, 60);
}

INSTANTIATE_TEST_SUITE_P(DrawnAndUndrawn, SceneRecordingTest, ::testing::Bool());

// A type of its own gives these tests a separate instantiation, so they run with drawing on and
// are not repeated undrawn.
class SceneRecordingRulesTest : public SceneRecordingTest {};

TEST_P(SceneRecordingRulesTest, NineStoredVideosInAnyCaseRefuseTheStart) {
    // Eight of these ten names end in mp4 in some mix of case. other.jpg and i.mp4.txt do not
    // count, and neither does the folder sub.mp4 made next.
    for (const char* name : {"a.mp4", "b.MP4", "c.Mp4", "d.mp4", "e.mp4", "f.mp4", "g.mp4", "h.mp4", "other.jpg", "i.mp4.txt"})
        Touch(name);
    fs::create_directories(fs::path(Data()) / "sub.mp4");
    EXPECT_EQ(SceneRecording::CountRecordings(Data()), 8);
    // The recorder takes ownership of the fake. The raw pointer stays usable for reading its
    // counters as long as the recorder keeps that service.
    auto* fake = new Farmyard::Testing::FakeRecordingService();
    recorder->SetRecordingService(std::unique_ptr<Quillfen::Mobile::IRecordingService>(fake));
    Hold(3.1);
    EXPECT_EQ(fake->initialized, 1); // eight: it records
    recorder->StopRecording();
    runtime.Step();

    // This is the ninth video. The counter staying at 1 shows that the refusal comes before the
    // service is initialised again.
    Touch("i.MP4");
    Hold(3.1);
    EXPECT_EQ(fake->initialized, 1);
    EXPECT_EQ(recorder->State(), RecordingStates::Standby);
    auto* popups = Veltra::UI::RootUI::Instance()->LayeredController();
    ASSERT_NE(popups->ActiveLayer(), nullptr);
    // Compares just the start of the name, so an instance may carry something after its template's
    // name.
    EXPECT_EQ(popups->ActiveLayer()->GetGameObject()->GetName().rfind("Full", 0), 0u);
}

TEST_P(SceneRecordingRulesTest, APausedGameCannotKeepARecordingPreparing) {
    auto* fake = new Farmyard::Testing::FakeRecordingService();
    fake->ready = false;
    recorder->SetRecordingService(std::unique_ptr<Quillfen::Mobile::IRecordingService>(fake));
    // With the time scale at 0, scaled time stands still, so the timeout has to run on unscaled
    // time. It falls between 1.9 seconds, still preparing, and 1.9 + 0.2 = 2.1, back in standby.
    Time::SetTimeScale(0);
    recorder->StartRecording();
    runtime.StepSeconds(1.9);
    EXPECT_EQ(recorder->State(), RecordingStates::Preparing);
    runtime.StepSeconds(0.2);
    EXPECT_EQ(recorder->State(), RecordingStates::Standby);
    EXPECT_TRUE(log.Contains("SceneRecording TIMEOUT", LogLevel::Error));
    // The scale is set through a static call, so it is put back for the tests that follow.
    Time::SetTimeScale(1);
}

TEST_P(SceneRecordingRulesTest, LeavingNeverWaitsForEverForARecordingThatDoesNotArrive) {
    auto* fake = new Farmyard::Testing::FakeRecordingService();
    // The fake can start and stop, but its file never becomes available, so the save has nothing
    // to finish with.
    fake->arrives = false;
    recorder->SetRecordingService(std::unique_ptr<Quillfen::Mobile::IRecordingService>(fake));
    recorder->StartRecording();
    runtime.StepFrames(3);
    ASSERT_EQ(recorder->State(), RecordingStates::Recording);
    recorder->CheckIfNeedToSave();
    EXPECT_EQ(recorder->State(), RecordingStates::Saving);
    // The wait is bounded: at 9.5 seconds it is still saving, and at 9.5 + 0.6 = 10.1 it has given
    // up.
    runtime.StepSeconds(9.5);
    EXPECT_EQ(recorder->State(), RecordingStates::Saving);
    runtime.StepSeconds(0.6);
    EXPECT_EQ(recorder->State(), RecordingStates::Standby);
    EXPECT_TRUE(log.Contains("did not arrive", LogLevel::Error));
    EXPECT_EQ(Files(".mp4"), 0);
}

TEST_P(SceneRecordingRulesTest, AFailedSaveIsNotShownAsSavedAndLeavesNoVideo) {
    // A recording whose start picture was never taken: the picture cannot be written.
    const std::string preview = (fs::path(Data()) / "preview.bin").string();
    std::ofstream(preview) << "not empty";
    auto* fake = new Farmyard::Testing::FakeRecordingService(preview);
    recorder->SetRecordingService(std::unique_ptr<Quillfen::Mobile::IRecordingService>(fake));
    // Stops the fake directly, bypassing the recorder. A recording is then available although the
    // recorder never started one and so holds no start picture.
    fake->StopRecording();
    panel->SetActive(true);
    EXPECT_FALSE(recorder->SaveVideo());
    EXPECT_TRUE(panel->ActiveSelf());
    // Video and picture stand or fall together: when the picture cannot be written, no video may
    // remain under a recording name either.
    EXPECT_EQ(Files(".mp4"), 0);
    EXPECT_EQ(Files(".jpg"), 0);
    auto* popups = Veltra::UI::RootUI::Instance()->LayeredController();
    EXPECT_EQ(popups->ActiveLayer(), nullptr);
}

TEST(SceneRecordingNameTest, TheVideoIsNamedByItsStartWithoutLeadingZeros) {
    Runtime runtime;
    // The fields run from year down to smaller units, while the name puts the day first: 2024, 3,
    // 5 becomes 5_3_2024 and 9, 7, 30 becomes 9_7_30, with no padding.
    const std::string path = SceneRecording::VideoPath(DateText::FromCivil({2024, 3, 5, 9, 7, 30, 0}));
    EXPECT_EQ(fs::path(path).filename(), "recording_5_3_2024-9_7_30.mp4");
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(Application::PersistentDataPath()));
}

INSTANTIATE_TEST_SUITE_P(Drawn, SceneRecordingRulesTest, ::testing::Values(true));

} // namespace
