#include "actors/presentation/actor_animation_behaviour.h"

#include "actors/presentation/actor_animation.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "tests/actors/drag/hoistel_test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::Hoistel;

constexpr const char* kSkeletonText = R"(
skeleton villager
bone root
slot body bone=root attachment=body
skin default
attachment body body width=1 height=1
animation idle duration=1
animation wave duration=0.5
animation long duration=2
)";

constexpr int kTrack = 3;
// An exact binary fraction: waits and durations land on whole frames.
constexpr double kFrame = 0.25;

// An actor with a drag component and a skeleton, whose occasional animations are given by each
// test; `starts` records every animation started on the track, with the time it started.
class ActorAnimationBehaviourTest : public Farmyard::Testing::HoistelTestWorld {
protected:
    ActorAnimation* Animation(std::string name, ActorAnimationFrequencyType type, float first, float second,
                              bool progressWhileGrabbed = false) {
        auto* animation = Assets::Create<ActorAnimation>(name + "Asset");
        animation->AnimationAsset = std::move(name);
        animation->FrequencyType = type;
        animation->FrequencyFirstArgument = first;
        animation->FrequencySecondArgument = second;
        animation->AnimationTrackIndex = kTrack;
        animation->ProgressWhileGrabbed = progressWhileGrabbed;
        return animation;
    }

    // A fresh actor, the one before gone; times count from here.
    void Build(std::vector<ActorAnimation*> animations) {
        if (draggable) Object::DestroyImmediate(draggable->GetGameObject());
        starts.clear();
        recording = false;
        now = 0;
        BuildScope build;
        draggable = Draggable("Actor", {0, 0, 0});
        auto* data = Assets::Create<SkeletonDataAsset>("Skeleton");
        data->SetText(kSkeletonText);
        skeleton = GameObject::Create("Body", draggable->GetTransform())->AddComponent<SkeletonAnimation>();
        skeleton->SetSkeletonDataAsset(data);
        behaviour = draggable->GetGameObject()->AddComponent<ActorAnimationBehaviour>();
        behaviour->_skeleton = skeleton;
        behaviour->_draggable = draggable;
        for (ActorAnimation* animation : animations) behaviour->_actorAnimations.emplace_back(animation);
    }

    // Runs until `seconds` have passed, recording what starts on the occasional track.
    void RunFor(double seconds) {
        if (!recording) {
            recording = true;
            skeleton->GetAnimationState()->Start().Add([this](TrackEntry* entry) {
                if (entry->TrackIndex() == kTrack && !entry->IsEmptyAnimation())
                    starts.emplace_back(entry->AnimationName(), now);
            });
        }
        for (double end = now + seconds; now < end - 1e-9;) {
            now += kFrame;
            runtime.Step(kFrame);
        }
    }

    Hoistel* draggable = nullptr;
    SkeletonAnimation* skeleton = nullptr;
    ActorAnimationBehaviour* behaviour = nullptr;
    bool recording = false;
    double now = 0;
    std::vector<std::pair<std::string, double>> starts;
};

TEST_F(ActorAnimationBehaviourTest, FibonacciNumbersGrowFromTwo) {
    const std::pair<int, int> cases[] = {{-3, 1}, {0, 1}, {1, 2}, {2, 3}, {3, 5}, {4, 8}, {5, 13}};
    for (auto [n, expected] : cases) EXPECT_EQ(ActorAnimationBehaviour::GetNthFibonacciNumber(n), expected) << n;
    EXPECT_GT(ActorAnimationBehaviour::GetNthFibonacciNumber(1000), 0);
}

// Each wait counts from the end of the animation's own run (0.5 s): the frequency's waits
// are the gaps between one animation's end and the next start.
TEST_F(ActorAnimationBehaviourTest, PlaysEachAnimationAfterItsWaitAndDrawsTheNext) {
    struct Case {
        const char* what;
        ActorAnimationFrequencyType type;
        float first, second;
        double runFor;
        std::vector<double> startTimes;
    };
    const Case cases[] = {
        {"fixed random range", ActorAnimationFrequencyType::MinAndMaxRandom, 1, 1, 4, {1, 2.5, 4}},
        // Waits 3, 5, 8, 13, then from the restart value 1: 2, 3.
        {"fibonacci range", ActorAnimationFrequencyType::FibonacciRange, 1, 5, 37, {3, 8.5, 17, 30.5, 33, 36.5}},
        // A highest counter below 2 restarts from the very first wait on: 2 s each time.
        {"fibonacci below two", ActorAnimationFrequencyType::FibonacciRange, 1, 1, 7, {2, 4.5, 7}},
        // Reported, with no wait at all: the animation follows itself.
        {"unknown frequency", static_cast<ActorAnimationFrequencyType>(7), 1, 1, 1.75, {0.25, 1, 1.75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture caseLog;
        Build({Animation("wave", c.type, c.first, c.second)});
        RunFor(c.runFor);
        std::vector<double> times;
        for (const auto& [name, at] : starts) {
            EXPECT_EQ(name, "wave");
            times.push_back(at);
        }
        EXPECT_EQ(times, c.startTimes);
        EXPECT_EQ(caseLog.Contains("[ActorAnimationBehaviour] Unhandled ActorAnimationFrequencyType 7", LogLevel::Error),
                  c.type == static_cast<ActorAnimationFrequencyType>(7));
    }
}

// Another animation on the track holds the occasional one back without a new wait; two of
// the behaviour's own on one track take turns, the second waiting out the first's whole run.
TEST_F(ActorAnimationBehaviourTest, NeverCutsInOnItsTrack) {
    Build({Animation("long", ActorAnimationFrequencyType::MinAndMaxRandom, 1, 1),
           Animation("wave", ActorAnimationFrequencyType::MinAndMaxRandom, 1.5f, 1.5f)});
    runtime.Step(kFrame);
    skeleton->GetAnimationState()->SetAnimation(kTrack, "idle", true);
    RunFor(3);
    EXPECT_TRUE(starts.empty());
    EXPECT_LE(behaviour->personalAnimationStates()[0].WaitTime, 0);

    skeleton->GetAnimationState()->ClearTrack(kTrack);
    RunFor(kFrame);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].first, "long"); // first in the list, on the first free frame
    RunFor(3);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].first, "wave");
    EXPECT_GE(starts[1].second, starts[0].second + 2); // not before "long" has run its 2 s
}

// Holding the actor, or keeping it in a tray, stops the wait where it is; letting go resumes it.
TEST_F(ActorAnimationBehaviourTest, WaitsNoFurtherWhileHeldOrInATray) {
    for (const bool tray : {false, true}) {
        SCOPED_TRACE(tray ? "tray" : "held");
        Build({Animation("wave", ActorAnimationFrequencyType::MinAndMaxRandom, 1, 1),
               Animation("idle", ActorAnimationFrequencyType::MinAndMaxRandom, 100, 100, true)});
        RunFor(0.5);
        tray ? draggable->SetIsInSelection(true) : draggable->SetGrabbed(true);
        RunFor(2);
        EXPECT_TRUE(starts.empty());
        EXPECT_FLOAT_EQ(behaviour->personalAnimationStates()[0].WaitTime, 0.5f);
        // One that asks to progress while grabbed goes on counting then.
        EXPECT_FLOAT_EQ(behaviour->personalAnimationStates()[1].WaitTime, tray ? 99.5f : 97.5f);
        tray ? draggable->SetIsInSelection(false) : draggable->SetGrabbed(false);
        RunFor(0.5);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].second, 3.0);
    }
}

// The object taken out of the world mid-animation (a tray, a scene change) stops the routine
// that frees the track; back in the world, the animation still comes round again.
TEST_F(ActorAnimationBehaviourTest, KeepsPlayingAfterItsObjectWasDeactivatedMidAnimation) {
    Build({Animation("wave", ActorAnimationFrequencyType::MinAndMaxRandom, 1, 1)});
    RunFor(1.25);
    ASSERT_EQ(starts.size(), 1u);
    draggable->GetGameObject()->SetActive(false);
    RunFor(1);
    draggable->GetGameObject()->SetActive(true);
    RunFor(2);
    EXPECT_EQ(starts.size(), 2u);
}

} // namespace
