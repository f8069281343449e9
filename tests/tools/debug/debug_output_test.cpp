/*
 * Drives the debug helpers and checks what they leave behind: label text, profiler switches, log
 * files, a body's centre of mass, GUI colours. The fixture gives each test a new Runtime, which
 * the test steps by hand where a result is due on a later frame. Labels, samples and the output
 * log are reached through static calls, so one call's effect is still there for the next and the
 * order of the lines matters.
 */
#include "tools/debug/editor_texture_util.h"
#include "tools/debug/gui_utility_ext.h"
#include "tools/debug/output_log.h"
#include "tools/debug/profile_sample.h"
#include "tools/debug/scene_gui.h"
#include "tools/debug/set_center_of_mass.h"
#include "tools/debug/wait_objects.h"

#include "engine/app/application.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/profiler.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/gui.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace Engine;
using namespace Veltra;

// A missing file gives an empty string, so the comparison fails instead of the read throwing.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Touch(const std::filesystem::path& path) { std::ofstream(path) << "x"; }

class DebugOutputTest : public ::testing::Test {
protected:
    std::filesystem::path DataFolder() const { return Application::PersistentDataPath(); }
    Runtime runtime;
};

TEST_F(DebugOutputTest, LabelsOfTheLatestFrameThatLabelled) {
    Text* shown = GameObject::Create("SceneGUI")->AddComponent<Text>();
    shown->GetGameObject()->AddComponent<SceneGUI>()->text = shown;
    SceneGUI::Label("first");
    SceneGUI::Label("second");
    // A label made inside a layout pass adds nothing: Content holds just the two before it.
    GUI::RunLayoutPass([] { SceneGUI::Label("layout"); });
    EXPECT_EQ(SceneGUI::Content(), "first\nsecond\n");
    // Content has the labels before any step; the Text component is checked only after one.
    runtime.Step();
    EXPECT_EQ(shown->GetText(), "first\nsecond\n");
    // A frame without labels keeps them; the next label replaces both.
    runtime.Step();
    EXPECT_EQ(shown->GetText(), "first\nsecond\n");
    SceneGUI::Label("third");
    runtime.Step();
    EXPECT_EQ(shown->GetText(), "third\n");
}

TEST_F(DebugOutputTest, UniqueFileNameSkipsTakenCandidates) {
    EXPECT_EQ(ProfileSample::GenerateUniqueFileName("farm"), "farm-01.log");
    Touch(DataFolder() / "farm-01.log");
    Touch(DataFolder() / "farm-02.log");
    EXPECT_EQ(ProfileSample::GenerateUniqueFileName("farm"), "farm-03.log");
    // Padding to two digits turns 3 into farm-03.log, the form the generator tries; 1 and 2 are
    // already taken.
    for (int n = 3; n < 100; ++n) Touch(DataFolder() / Engine::format("farm-{:02}.log", n));
    // Numbers end at 99: with all of 01 to 99 present, the last candidate comes back although it
    // is taken.
    EXPECT_EQ(ProfileSample::GenerateUniqueFileName("farm"), "farm-99.log");
}

TEST_F(DebugOutputTest, OneSampleAtATime) {
    runtime.StepFrames(3);
    ProfileSample::Begin("capture");
    EXPECT_TRUE(Profiler::Enabled());
    EXPECT_TRUE(Profiler::EnableBinaryLog());
    // The name was given without an extension; ".log" is added to it.
    EXPECT_EQ(Profiler::LogFile(), "capture.log");
    const std::int64_t began = ProfileSample::InitialFrame();
    runtime.Step();
    // Begin during a running sample is ignored. A frame has passed since the first Begin, so a
    // restart would show in InitialFrame as well as in the file name.
    ProfileSample::Begin("other.raw");
    EXPECT_EQ(Profiler::LogFile(), "capture.log");
    EXPECT_EQ(ProfileSample::InitialFrame(), began);
    ProfileSample::End();
    EXPECT_FALSE(Profiler::Enabled());
    EXPECT_FALSE(Profiler::EnableBinaryLog());
    EXPECT_EQ(Profiler::LogFile(), "");
    // A second End finds no sample and leaves things stopped.
    ProfileSample::End();
    EXPECT_FALSE(ProfileSample::IsRunning());
    // Without a name the profiler runs with no log.
    ProfileSample::Begin("");
    EXPECT_TRUE(Profiler::Enabled());
    EXPECT_FALSE(Profiler::EnableBinaryLog());
}

TEST_F(DebugOutputTest, LogIsWrittenToTheDataFolderWhenItsLoggerEnds) {
    // The test makes no logger itself: logging brings one into being, and both lines go to the
    // same one.
    OutputLog::Log("one");
    OutputLog::Log("two");
    OutputLog* logger = OutputLog::CurrentLogger();
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(logger->GetGameObject()->GetName(), "[Output Logger]");
    EXPECT_EQ(OutputLog::OutputPath(), (DataFolder() / "output.txt").string());
    // DestroyImmediate ends the logger within the call, so the file can be read straight after,
    // without a step.
    Object::DestroyImmediate(logger->GetGameObject());
    EXPECT_EQ(ReadText(DataFolder() / "output.txt"), "one\ntwo\n");

    // A new logger after the last one ended, replacing the file.
    OutputLog::Log("three");
    ASSERT_NE(OutputLog::CurrentLogger(), nullptr);
    Object::DestroyImmediate(OutputLog::CurrentLogger()->GetGameObject());
    EXPECT_EQ(ReadText(DataFolder() / "output.txt"), "three\n");
}

TEST_F(DebugOutputTest, AFailedLogWriteIsLoggedNotThrown) {
    LogCapture log;
    // A directory where the file belongs makes opening it for writing fail, even for root, whom
    // file permissions would not stop. The inner folder keeps it from being removed as an empty
    // directory.
    std::filesystem::create_directories(DataFolder() / "output.txt" / "in-the-way");
    OutputLog::Log("lost");
    // The write happens during destruction, so an exception would come out of the destroy call;
    // the failure shows in the log instead.
    EXPECT_NO_THROW(Object::DestroyImmediate(OutputLog::CurrentLogger()->GetGameObject()));
    EXPECT_TRUE(log.Contains("[OutputLog] failed to write the log", LogLevel::Error));
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder() / "output.txt"));
}

TEST_F(DebugOutputTest, CentreOfMassIgnoresScale) {
    LogCapture log;
    GameObject* body = GameObject::Create("Cart");
    // Inactive while it is put together, so the setter becomes active only once its marker is
    // assigned.
    body->SetActive(false);
    body->GetTransform()->SetPosition({1, 0, 0});
    body->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 90));
    body->GetTransform()->SetLocalScale({2, 2, 2});
    auto* rigidbody = body->AddComponent<Rigidbody>();
    Transform* marker = GameObject::Create("Marker")->GetTransform();
    marker->SetPosition({1, 1, 0});
    auto* setter = body->AddComponent<SetCenterOfMass>();
    setter->m_MassTransform = marker;
    body->SetActive(true);
    // Marker minus body is (0, 1, 0); undoing the quarter turn about z gives (1, 0, 0). Dividing
    // by the scale of 2 as well would give 0.5.
    const Vector3 local = setter->CenterOfMass();
    EXPECT_NEAR(local.x, 1, 1e-5f);
    EXPECT_NEAR(local.y, 0, 1e-5f);
    runtime.Step();
    EXPECT_NEAR(rigidbody->CenterOfMass().x, 1, 1e-5f);
    // Back to world space without scale: (1, 0, 0) turned is (0, 1, 0), plus the body's position
    // is (1, 1, 0). With scale it would be (1, 2, 0), so both messages must agree on the unscaled
    // point.
    EXPECT_TRUE(log.Contains("Cart Desired world center of mass: (1.000, 1.000, 0.000)"));
    EXPECT_TRUE(log.Contains("Cart World center of mass: (1.000, 1.000, 0.000)"));

    // Without a marker the result is the zero vector, not a failure.
    setter->m_MassTransform = nullptr;
    EXPECT_EQ(setter->CenterOfMass(), Vector3());
}

TEST_F(DebugOutputTest, ColourScopesRestoreInReverse) {
    {
        GUIUtilityExt::GUIColor red(Color::Red());
        GUIUtilityExt::GUIBackgroundColor blue(Color::Blue());
        {
            GUIUtilityExt::GUIColor green(Color::Green());
            GUIUtilityExt::GUIContentColor black(Color::Black());
            EXPECT_EQ(GUI::Color(), Color::Green());
            EXPECT_EQ(GUI::ContentColor(), Color::Black());
        }
        // Each scope puts back the colour in force when it was made, so green gives way to red and
        // not to white. Locals are destroyed in reverse order, which is what makes nesting work.
        EXPECT_EQ(GUI::Color(), Color::Red());
        EXPECT_EQ(GUI::ContentColor(), Color::White());
        EXPECT_EQ(GUI::BackgroundColor(), Color::Blue());
    }
    EXPECT_EQ(GUI::Color(), Color::White());
    EXPECT_EQ(GUI::BackgroundColor(), Color::White());
}

TEST_F(DebugOutputTest, EditorQueriesFailOutsideAnEditor) {
    LogCapture log;
    EXPECT_FALSE(EditorTextureUtil::GetMipmapCount(nullptr).has_value());
    EXPECT_FALSE(EditorTextureUtil::IsNonPowerOfTwo(nullptr).has_value());
    // One error for each query above; the empty optional alone would not tell why there is no
    // answer.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
}

TEST_F(DebugOutputTest, WaitForFramesWaitsThatMany) {
    // Each call to keepWaiting uses up one frame of the count, with no Runtime step between: 2
    // gives true, true, false, and 0 is done at the first call.
    WaitForFrames none(0);
    EXPECT_FALSE(none.keepWaiting());
    WaitForFrames two(2);
    EXPECT_TRUE(two.keepWaiting());
    EXPECT_TRUE(two.keepWaiting());
    EXPECT_FALSE(two.keepWaiting());
    // No key is pressed in this test, so the wait goes on.
    EXPECT_TRUE(WaitForKeyDown(KeyCode::Space).keepWaiting());
}

} // namespace
