/*
 * Drives an AnimationState through a SkeletonAnimation in fixed 0.1 s frames and compares the
 * notices it raises with exact transcripts. SetUp subscribes to the state's four signals before
 * any animation is set, so starts on frame 0 are recorded too. The tests cover queueing, mixing,
 * looping, clearing, callbacks that change the state, time scales and rejected input. Expected
 * frame numbers follow from the durations and event times in the farmer skeleton, so changing that
 * text changes them.
 */
#include "engine/skeleton/animation_state.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "tests/engine/skeleton/farmer_skeleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// A farmer whose animation state the test clock drives, and a log of what its tracks report,
// as "<frame> <animation> <what>".
class AnimationStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* asset = Assets::Create<SkeletonDataAsset>("farmer");
        asset->SetSkeletonData(SkeletonFixture::FarmerData());
        auto* object = GameObject::Create("farmer");
        animation = object->AddComponent<SkeletonAnimation>();
        animation->SetSkeletonDataAsset(asset);
        state = animation->GetAnimationState();
        ASSERT_NE(state, nullptr);
        state->Start().Add([this](TrackEntry* e) { Record(e, "start"); });
        state->Complete().Add([this](TrackEntry* e) { Record(e, "complete"); });
        state->End().Add([this](TrackEntry* e) { Record(e, "end"); });
        // Both of wave's events are named "step"; only the string value, left or right, tells them
        // apart.
        state->Event().Add([this](TrackEntry* e, const EventData& event) { Record(e, event.stringValue); });
    }

    void Record(TrackEntry* entry, const std::string& what) {
        heard.push_back(std::to_string(Time::FrameCount()) + " " + entry->AnimationName() + " " + what);
    }

    // Tenths of a second make frame numbers easy to convert: frame 5 is 0.5 s, the end of wave.
    void Frames(int count) { runtime.StepFrames(count, 0.1); }

    using Lines = std::vector<std::string>;
    LogCapture log;
    Runtime runtime;
    SkeletonAnimation* animation = nullptr;
    AnimationState* state = nullptr;
    Lines heard;
};

TEST_F(AnimationStateTest, AQueuedEntryStartsWhenTheCurrentOneEndsAndMixesIn) {
    state->SetAnimation(0, "wave", false);
    // A delay of 0 queues idle for the moment wave completes, not for the next frame.
    TrackEntry* idle = state->AddAnimation(0, "idle", true, 0);
    idle->SetMixDuration(0.2f);

    Frames(4);
    EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "wave");
    EXPECT_NEAR(state->GetCurrent(0)->TrackTime(), 0.4f, 1e-5f);

    Frames(1); // wave reaches 0.5 s
    ASSERT_EQ(state->GetCurrent(0), idle);
    EXPECT_EQ(idle->MixingFrom()->AnimationName(), "wave");
    EXPECT_NEAR(idle->MixTime(), 0.0f, 1e-4f);

    Frames(1);
    EXPECT_NEAR(idle->MixTime(), 0.1f, 1e-4f);
    ASSERT_NE(idle->MixingFrom(), nullptr);

    Frames(1); // the mix is done: wave goes
    EXPECT_EQ(idle->MixingFrom(), nullptr);
    EXPECT_NEAR(idle->TrackTime(), 0.2f, 1e-4f);
    // The event at time 0 is raised by the first update, on frame 1, and the one at 0.25 s on
    // frame 3, the first frame past it. Wave ends on frame 7 and not 5, because it is kept until
    // the 0.2 s mix out of it is done.
    EXPECT_EQ(heard, (Lines{"0 wave start", "1 wave left", "3 wave right", "5 wave complete", "5 idle start",
                            "7 wave end"}));
}

TEST_F(AnimationStateTest, APositiveDelayCountsFromThePreviousEntrysStart) {
    state->SetAnimation(0, "idle", true);
    // Three frames of 0.1 s reach the delay, well before idle's first 1 s pass is over. With no
    // mix between them, idle ends on the frame land starts.
    state->AddAnimation(0, "land", false, 0.3f);
    Frames(2);
    EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "idle");
    Frames(1);
    EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "land");
    EXPECT_EQ(heard, (Lines{"0 idle start", "3 land start", "3 idle end"}));
}

TEST_F(AnimationStateTest, EndingTheLoopFinishesThePassItIsIn) {
    TrackEntry* idle = state->SetAnimation(0, "idle", true);
    state->AddAnimation(0, "land", false, 0);
    Frames(13);
    EXPECT_EQ(state->GetCurrent(0), idle); // a looping entry never completes for the queue
    // At 1.3 s idle is in its second 1 s pass, so turning the loop off moves its end to 2.0 s. The
    // queued land then starts on frame 20 instead of cutting in at once.
    idle->SetLoop(false);
    EXPECT_NEAR(idle->AnimationEnd(), 2.0f, 1e-4f);
    Frames(6);
    EXPECT_EQ(state->GetCurrent(0), idle);
    Frames(1);
    EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "land");
    EXPECT_EQ(heard, (Lines{"0 idle start", "10 idle complete", "20 idle complete", "20 land start", "20 idle end"}));
}

TEST_F(AnimationStateTest, EmptyAnimationsFadeTheTrackOutAndLeaveItEmpty) {
    state->SetAnimation(1, "wave", false);
    // Wave completes on frame 5 and the empty entry fades it over 0.2 s, so the track is still
    // occupied on frame 6 and empty on frame 7.
    state->AddEmptyAnimation(1, 0.2f, 0);
    Frames(5);
    ASSERT_NE(state->GetCurrent(1), nullptr);
    EXPECT_TRUE(state->GetCurrent(1)->IsEmptyAnimation());
    Frames(1);
    EXPECT_NE(state->GetCurrent(1), nullptr);
    Frames(1);
    EXPECT_EQ(state->GetCurrent(1), nullptr);

    state->SetAnimation(1, "idle", true);
    // With no fade to wait for, a single frame is enough to empty the track.
    state->SetEmptyAnimation(1, 0);
    Frames(1);
    EXPECT_EQ(state->GetCurrent(1), nullptr);
}

TEST_F(AnimationStateTest, LoopsRaiseEventsEachPass) {
    state->SetAnimation(0, "wave", true);
    Frames(10);
    // Frame 5 closes one pass and opens the next, so complete comes before the new pass's left.
    // The second right falls at 0.75 s and is raised on frame 8.
    EXPECT_EQ(heard, (Lines{"0 wave start", "1 wave left", "3 wave right", "5 wave complete", "5 wave left",
                            "8 wave right", "10 wave complete", "10 wave left"}));
}

TEST_F(AnimationStateTest, ClearingATrackEndsEveryEntryOnItOnce) {
    TrackEntry* wave = state->SetAnimation(0, "wave", false);
    int waveEnds = 0;
    wave->End().Add([&](TrackEntry*) { ++waveEnds; });
    state->AddAnimation(0, "idle", true, 0);
    state->AddAnimation(0, "land", false, 2);
    state->ClearTrack(0);
    EXPECT_EQ(state->GetCurrent(0), nullptr);
    EXPECT_EQ(waveEnds, 1);
    // Queued entries report their end even though they never started, and they do so before the
    // current one.
    EXPECT_EQ(heard, (Lines{"0 wave start", "0 idle end", "0 land end", "0 wave end"}));
    Frames(30);
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(AnimationStateTest, CallbacksMayCommandTheState) {
    TrackEntry* land = state->SetAnimation(0, "land", false);
    // This runs while the state is still updating; the new entry must start, and land must end,
    // within the same frame 3.
    land->Complete().Add([this](TrackEntry*) { state->SetAnimation(0, "idle", true); });
    Frames(3);
    EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "idle");
    EXPECT_EQ(heard, (Lines{"0 land start", "3 land complete", "3 idle start", "3 land end"}));
}

TEST_F(AnimationStateTest, TimeScalesOfTheComponentStateAndEntryMultiply) {
    animation->timeScale = 0.5f;
    state->SetTimeScale(2);
    TrackEntry* idle = state->SetAnimation(0, "idle", true);
    idle->SetTimeScale(0.5f);
    // The scales multiply to 0.5 * 2 * 0.5 = 0.5, so 0.4 s of frames moves the track by 0.2 s.
    Frames(4);
    EXPECT_NEAR(idle->TrackTime(), 0.2f, 1e-5f);
    animation->timeScale = 0;
    Frames(4);
    EXPECT_NEAR(idle->TrackTime(), 0.2f, 1e-5f);
}

TEST_F(AnimationStateTest, UnknownNamesAndTracksAreLoggedAndIgnored) {
    EXPECT_EQ(state->SetAnimation(0, "dance", false), nullptr);
    EXPECT_EQ(state->AddAnimation(-1, "idle", false, 0), nullptr);
    // Track indices stop just below kMaxTracks, so the limit itself is refused.
    EXPECT_EQ(state->SetAnimation(AnimationState::kMaxTracks, "idle", false), nullptr);
    // Reading an unused track gives null without a warning, which is why three are counted below
    // and not four.
    EXPECT_EQ(state->GetCurrent(5), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains("'farmer' has no animation 'dance'"));
}

} // namespace
