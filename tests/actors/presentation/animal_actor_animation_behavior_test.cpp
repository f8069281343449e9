#include "actors/presentation/animal_actor_animation_behavior.h"

#include "actors/animals/draggable_2d_animal.h"
#include "actors/presentation/actor_animation.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

constexpr const char* kCowText = R"(
skeleton cow
bone root
slot body bone=root attachment=body
skin default
attachment body body width=1.5 height=1
animation idle duration=1
animation graze duration=0.5
animation moo duration=0.5
animation chew duration=0.5
animation ride duration=1
)";

constexpr int kTrack = StateAnimations::kTrack;

// A cow on the ground (top at y -3) and a crate beside it that takes it; each test gives the
// cow its sets. `starts` records each animation started on the sets' track, with its time.
class AnimalAnimationTest : public Farmyard::Testing::Actor2DWorld {
protected:
    AnimalAnimationTest() {
        Ground(-8, 8, -3);
        crate = Surface("Crate", {3, -3, 0}, {2, 1});
    }

    static std::vector<Weak<ActorAnimation>> Set(std::vector<std::string> names, float wait = 1) {
        std::vector<Weak<ActorAnimation>> set;
        for (std::string& name : names) {
            auto* animation = Assets::Create<ActorAnimation>(name + "Asset");
            animation->AnimationAsset = std::move(name);
            animation->FrequencyFirstArgument = animation->FrequencySecondArgument = wait;
            set.emplace_back(animation);
        }
        return set;
    }

    AnimalActorAnimationBehavior* Cow(StateAnimations idle, StateAnimations sitting) {
        {
            BuildScope build;
            cow = Actor<Draggable2DAnimal>("Cow", {0, -3, 0}, {1.5f, 1});
            auto* data = Assets::Create<SkeletonDataAsset>("CowSkeleton");
            data->SetText(kCowText);
            auto* skeleton = GameObject::Create("Skeleton", cow->GetTransform())->AddComponent<SkeletonAnimation>();
            skeleton->SetSkeletonDataAsset(data);
            skeleton->animationName = "idle";
            skeleton->loop = true;
            cow->_skeleton = skeleton;
            behaviour = cow->GetGameObject()->AddComponent<AnimalActorAnimationBehavior>();
            behaviour->skeleton = skeleton;
            behaviour->animalActor = cow;
            behaviour->idleState = std::move(idle);
            behaviour->sittingState = std::move(sitting);
        }
        cow->SkeletonAnimation()->GetAnimationState()->Start().Add([this](TrackEntry* entry) {
            if (entry->TrackIndex() == kTrack) starts.emplace_back(entry->AnimationName(), now);
        });
        return behaviour;
    }

    void RunFor(double seconds, double frame = 0.25) {
        for (double end = now + seconds; now < end - 1e-9;) {
            now += frame;
            runtime.Step(frame);
        }
    }

    std::string Playing() const {
        const TrackEntry* entry = cow->SkeletonAnimation()->GetAnimationState()->GetCurrent(kTrack);
        return entry ? entry->AnimationName() : std::string();
    }

    Base2DActor* crate = nullptr;
    Draggable2DAnimal* cow = nullptr;
    AnimalActorAnimationBehavior* behaviour = nullptr;
    double now = 0;
    std::vector<std::pair<std::string, double>> starts;
};

// Entered for the first time, an ordered set starts on its first animation, replaces it with
// the second on its first update, and from then on waits each one's run plus the wait after it.
TEST_F(AnimalAnimationTest, AnOrderedSetPlaysItsAnimationsInTurnWithWaitsBetween) {
    Cow(StateAnimations(AnimationStates::Idle, AnimationPlayTypes::Sequential, Set({"graze", "moo", "chew"})),
        StateAnimations(AnimationStates::Sitting));
    RunFor(3.5);
    const std::vector<std::pair<std::string, double>> expected = {
        {"graze", 0.25}, {"moo", 0.25}, {"chew", 1.75}, {"graze", 3.25}};
    EXPECT_EQ(starts, expected);
}

// On the crate the cow sits (the sitting set's loop); carried back onto the grass it idles
// again, with the idle set's animation, and keeps the time its set had left.
TEST_F(AnimalAnimationTest, ItSitsOnWhatItIsPutOnAndIdlesOnTheGround) {
    StateAnimations sitting(AnimationStates::Sitting, AnimationPlayTypes::Sequential, Set({"ride"}));
    sitting.loops = true;
    Cow(StateAnimations(AnimationStates::Idle, AnimationPlayTypes::Random, Set({"graze"}, 100)), std::move(sitting));
    runtime.Step();
    EXPECT_EQ(behaviour->CurrentState(), &behaviour->idleState);

    Carry(cow, 3, -1.5f);
    runtime.StepSeconds(1);
    ASSERT_EQ(cow->Draggable()->MyParentHoistelComponent(), crate->Draggable());
    EXPECT_EQ(behaviour->CurrentState(), &behaviour->sittingState);
    EXPECT_EQ(Playing(), "ride");
    runtime.StepSeconds(2);
    EXPECT_EQ(Playing(), "ride"); // looping

    Carry(cow, -3, -2);
    runtime.StepSeconds(1);
    EXPECT_EQ(behaviour->CurrentState(), &behaviour->idleState);
    EXPECT_EQ(starts.back().first, "graze");
    EXPECT_GT(behaviour->idleState.remainingDuration, 90);
}

// A set with no animations plays nothing, whichever kind it is, and leaves the track empty
// when the animal comes to it from a set that played.
TEST_F(AnimalAnimationTest, AnEmptySetPlaysNothing) {
    struct Case {
        const char* what;
        AnimationPlayTypes playType;
        bool loops;
        std::vector<std::string> idle;
    };
    const Case cases[] = {
        {"random", AnimationPlayTypes::Random, false, {}},
        {"sequential", AnimationPlayTypes::Sequential, false, {}},
        {"looping", AnimationPlayTypes::Sequential, true, {}},
        {"after an idle set that played", AnimationPlayTypes::Random, false, {"graze"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (cow) Object::DestroyImmediate(cow->GetGameObject());
        StateAnimations empty(AnimationStates::Sitting, c.playType);
        empty.loops = c.loops;
        StateAnimations idle = empty;
        idle.actorAnimations = Set(c.idle);
        Cow(std::move(idle), std::move(empty));
        starts.clear();
        RunFor(0.25);
        EXPECT_EQ(starts.empty(), c.idle.empty());
        EXPECT_EQ(Playing(), c.idle.empty() ? "" : c.idle.front());
        behaviour->GoToSleep();
        EXPECT_EQ(Playing(), "");
        const std::size_t played = starts.size();
        RunFor(2);
        EXPECT_EQ(starts.size(), played);
        EXPECT_EQ(Playing(), "");
    }
}

} // namespace
