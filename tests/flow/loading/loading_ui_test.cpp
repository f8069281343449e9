/*
 * Checks the loading screen's states against the clock. The fixture builds a small screen by hand;
 * a test calls Show or Hide, and Run then steps fixed frames and notes each change of state with
 * its time, which ExpectTimeline compares with the expected list. From rest, Show and Hide enter
 * FadingIn within the call itself, so their timelines begin with the state after it. Some tests
 * call Run more than once, and the times then count from the start of the latest Run.
 */
#include "flow/loading/loading_ui.h"

#include "core/time/time_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using Veltra::Loading::LoadingUI;
using States = LoadingUI::States;
using Transition = LoadingUI::TransitionTypes;

// Short against the waits under test: a wait of 0.25 seconds lasts five frames.
constexpr double kFrame = 0.05;

struct Change {
    States state;
    double at; // seconds after the call that started the timeline
};

class LoadingUITest : public ::testing::Test {
protected:
    LoadingUITest() { Build("animation close duration=1\n"); }

    // Points the fixture at a newly built screen; the text passed in decides which animations the
    // bushes have. An earlier screen is not removed here, so a test that builds again destroys the
    // old one first.
    void Build(const std::string& animations) {
        BuildScope scope;
        GameObject* root = GameObject::Create("LoadingScreen");
        root->AddComponent<Canvas>();
        screen = root->AddComponent<LoadingUI>();
        panel = GameObject::Create("Panel", root->GetTransform());
        panel->SetActive(false);
        spinner = GameObject::Create("Spinner", panel->GetTransform())->GetTransform();
        GameObject* faderObject = GameObject::Create("Fader", root->GetTransform());
        faderObject->SetActive(false);
        fader = faderObject->AddComponent<Image>();
        bushes = GameObject::Create("Bushes", root->GetTransform());
        bushes->SetActive(false);
        auto* asset = Assets::Create<SkeletonDataAsset>("bushes");
        // The animation lines go last, so an empty string still leaves a skeleton with its bone,
        // slot and skin.
        asset->SetText("skeleton bushes\nbone root\nslot bush bone=root attachment=bush\nskin default\n"
                       "attachment bush bush width=20 height=10 color=green\n" +
                       animations);
        auto* graphic = bushes->AddComponent<SkeletonGraphic>();
        graphic->SetSkeletonDataAsset(asset);
        // Set even when the skeleton is built without animations, so that case also has a starting
        // animation that does not exist.
        graphic->startingAnimation = "close";
        screen->loadingPanel = panel;
        screen->_loadingSpinner = spinner;
        screen->fader = fader;
        screen->bushObj = bushes;
        screen->skeletonGraphic = graphic;
    }

    // Steps frames of kFrame seconds, noting every change of state, until `seconds` have passed.
    std::vector<Change> Run(double seconds) {
        std::vector<Change> changes;
        States last = screen->CurrentState();
        const double start = Time::TimeSinceStart();
        // The small margin absorbs rounding: Run(0.3) should take six frames, but six sums of 0.05
        // may come out just under 0.3 and would then cost a seventh.
        while (Time::TimeSinceStart() - start < seconds - 1e-9) {
            runtime.Step(kFrame);
            // Checked in every frame, not just at the changes: the screen counts as visible in
            // each state but Off.
            EXPECT_EQ(screen->IsVisible(), screen->CurrentState() != States::Off);
            if (screen->CurrentState() != last) {
                last = screen->CurrentState();
                changes.push_back({last, Time::TimeSinceStart() - start});
            }
        }
        return changes;
    }

    static void ExpectTimeline(const std::vector<Change>& changes, const std::vector<Change>& expected) {
        // A failed ASSERT returns from this helper alone. That keeps the loop from indexing past a
        // shorter list, while the calling test goes on.
        ASSERT_EQ(changes.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(changes[i].state, expected[i].state) << "change " << i;
            // A wait ends in the frame that reaches its time, so within one frame after it.
            EXPECT_GE(changes[i].at, expected[i].at - 1e-6) << "change " << i;
            EXPECT_LE(changes[i].at, expected[i].at + kFrame + 1e-6) << "change " << i;
        }
    }

    // Members are initialised before the constructor's body runs, so the runtime is up when Build
    // creates objects, and the null defaults below do not wipe the pointers it sets.
    Runtime runtime;
    LogCapture log;
    LoadingUI* screen = nullptr;
    GameObject* panel = nullptr;
    Transform* spinner = nullptr;
    Image* fader = nullptr;
    GameObject* bushes = nullptr;
};

TEST_F(LoadingUITest, FadeShowThenHideFollowTheirTimings) {
    screen->Show();
    EXPECT_EQ(screen->CurrentState(), States::FadingIn);
    EXPECT_TRUE(fader->GetGameObject()->ActiveSelf());
    // The show's FadingIn lasts 0.25 seconds and its FadingOut 1.25, so Loading comes at 1.5.
    ExpectTimeline(Run(2), {{States::FadingOut, 0.25}, {States::Loading, 1.5}});
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(fader->GetGameObject()->ActiveSelf());
    EXPECT_EQ(fader->GetColor(), Color(0, 0, 0, 0));

    screen->Hide();
    EXPECT_EQ(screen->CurrentState(), States::FadingIn);
    // A hide stays in FadingIn for 0.5 seconds, twice as long as a show, and then takes the same
    // 1.25 to end at 1.75.
    ExpectTimeline(Run(2.5), {{States::FadingOut, 0.5}, {States::Off, 1.75}});
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(fader->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(bushes->ActiveSelf());
    EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0);
}

TEST_F(LoadingUITest, AShowDuringAHideWaitsForItAndAHideFromOffPlaysOnce) {
    screen->Hide();
    screen->Hide(); // ignored: one hide runs
    // No change is expected: the hide entered FadingIn before Run began and leaves it at 0.5.
    ExpectTimeline(Run(0.3), {});
    screen->Show();
    EXPECT_EQ(screen->CurrentState(), States::FadingIn); // still the hide's
    std::vector<Change> changes = Run(4);
    // The hide's end and the show's start may fall in one frame, so Off is not always seen.
    std::erase_if(changes, [](const Change& c) { return c.state == States::Off; });
    // The hide is 0.3 seconds old here, so its FadingOut comes at 0.5 - 0.3 = 0.2 and its end at
    // 1.75 - 0.3 = 1.45. The waiting show starts there and adds its own 0.25 and 1.5.
    ExpectTimeline(changes, {{States::FadingOut, 0.2}, {States::FadingIn, 1.45}, {States::FadingOut, 1.7},
                             {States::Loading, 2.95}});
    EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(LoadingUITest, TheTransitionOfTheLastShowPicksTheHide) {
    screen->Show(Transition::Fade);
    // This call does not restart or change the running show, but its transition is remembered, and
    // the Hide below uses it.
    screen->Show(Transition::BushAnimation); // the fade show goes on
    Run(2);
    EXPECT_EQ(screen->CurrentState(), States::Loading);
    EXPECT_FALSE(bushes->ActiveSelf());

    screen->Hide();
    EXPECT_TRUE(bushes->ActiveSelf());
    EXPECT_FALSE(fader->GetGameObject()->ActiveSelf());
    auto* graphic = bushes->GetComponent<SkeletonGraphic>();
    // With no track playing, the next line would go through a null pointer, so the test stops here
    // instead.
    ASSERT_NE(graphic->GetAnimationState()->GetCurrent(0), nullptr);
    EXPECT_EQ(graphic->GetAnimationState()->GetCurrent(0)->AnimationName(), "close");
    // Half of the one-second animation closes the bushes, the pause holds them, the rest opens them.
    ExpectTimeline(Run(1.5), {{States::FadingOut, 0.75}, {States::Off, 1.25}});
    EXPECT_FALSE(bushes->ActiveSelf());
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(LoadingUITest, BushShowPausesTheBushesWhileClosed) {
    screen->Show(Transition::BushAnimation);
    auto* graphic = bushes->GetComponent<SkeletonGraphic>();
    // 0.6 falls inside the pause, which runs from 0.5, when half of the animation has closed the
    // bushes, to 0.75.
    Run(0.6);
    EXPECT_EQ(graphic->timeScale, 0);
    EXPECT_FALSE(panel->ActiveSelf());
    std::vector<Change> changes = Run(3.5);
    // Counted from 0.6 seconds after Show, so the changes come 0.75 and 3.25 seconds after it.
    ExpectTimeline(changes, {{States::FadingOut, 0.15}, {States::Loading, 2.65}});
    EXPECT_EQ(graphic->timeScale, 1);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(bushes->ActiveSelf());
}

TEST_F(LoadingUITest, BushesWithoutAnimationsStillCoverAndUncover) {
    // The fixture's constructor has already built a screen with an animation; it goes first, so
    // that a single screen exists during the test.
    Object::DestroyImmediate(screen->GetGameObject());
    Build("");
    screen->Show(Transition::BushAnimation);
    Run(3);
    EXPECT_EQ(screen->CurrentState(), States::Loading);
    screen->Hide();
    Run(1);
    EXPECT_EQ(screen->CurrentState(), States::Off);
    // Two in total, for one show and one hide.
    EXPECT_EQ(log.Count("[LoadingUI] the bush skeleton has no animations"), 2);
}

TEST_F(LoadingUITest, SpinnerTurnsOnMenuTime) {
    runtime.StepFrames(5, kFrame);
    // Five frames are 0.25 seconds, and 90 degrees in that time is a rate of 360 a second. The
    // panel is still inactive, so the spinner turns even while nothing is shown.
    EXPECT_NEAR(spinner->LocalEulerAngles().z, 90, 1e-3);
    // With the menu's scale at zero, five more frames must leave the angle where it was.
    Veltra::TimeUtils::SetTimeScale(Veltra::TimeScaleType::Menu, 0);
    runtime.StepFrames(5, kFrame);
    EXPECT_NEAR(spinner->LocalEulerAngles().z, 90, 1e-3);
}

} // namespace
