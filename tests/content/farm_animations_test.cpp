#include "content/content.h"
#include "content/farm_animations.h"

#include "actors/animals/draggable_2d_animal.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel.h"
#include "engine/core/game_object.h"
#include "engine/input/input_injector.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/particle_system.h"
#include "engine/skeleton/skeleton_animation.h"
#include "tests/content/farm_world.h"
#include "tests/support/content_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

class FarmAnimationsTest : public Farmyard::Testing::FarmWorld {
protected:
    static std::string Eyes(SkeletonAnimation* skeleton) {
        const Slot* slot = skeleton->GetSkeleton()->FindSlot("eyes");
        return slot && slot->GetAttachment() ? slot->GetAttachment()->spriteName : std::string("open");
    }
    static const Bone& RootOf(SkeletonAnimation* skeleton) { return skeleton->GetSkeleton()->Bones()[0]; }
};

// The villagers and the cow breathe, blink by closing their eyes, react to a touch, wiggle while
// carried and squash with a puff of dust when they land on the ground.
TEST_F(FarmAnimationsTest, TheFarmersAndTheCowMoveAsTheyArePlayedWith) {
    using Engine::InputInjector;
    ASSERT_TRUE(InFarm());
    auto* farmer = Find<Draggable2DCharacter>("farmer");
    SkeletonAnimation* body = farmer->SkeletonAnimation();
    const float chest = body->GetSkeleton()->FindBone("chest")->d;
    runtime.StepSeconds(1);
    EXPECT_NE(body->GetSkeleton()->FindBone("chest")->d, chest); // breathing

    EXPECT_EQ(Eyes(body), "open");
    body->GetAnimationState()->SetAnimation(0, "blink", false);
    body->GetAnimationState()->AddAnimation(0, "idle", true, 0);
    runtime.Step();
    EXPECT_EQ(Eyes(body), "villager/eyes_closed_light");
    runtime.StepSeconds(0.3);
    EXPECT_EQ(Eyes(body), "open");

    // A touch (as the touch controller will start it): the vet flinches on a track of its own,
    // which then fades out.
    auto* vet = Find<Draggable2DCharacter>("vet");
    AnimationState* vetState = vet->SkeletonAnimation()->GetAnimationState();
    vet->Draggable()->StartTouch();
    ASSERT_NE(vetState->GetCurrent(Farmyard::Content::TouchReaction::kTrack), nullptr);
    EXPECT_EQ(vetState->GetCurrent(Farmyard::Content::TouchReaction::kTrack)->AnimationName(), "touched");
    runtime.StepFrames(8);
    EXPECT_GT(vet->SkeletonAnimation()->GetSkeleton()->FindBone("head")->WorldRotation(), 2.0f);
    runtime.StepSeconds(1.5);
    EXPECT_EQ(vetState->GetCurrent(Farmyard::Content::TouchReaction::kTrack), nullptr);

    auto* cow = Find<Draggable2DAnimal>("Cow");
    bool cowBlinked = false;
    for (int i = 0; i < 150 && !cowBlinked; ++i) {
        runtime.Step();
        cowBlinked = Eyes(cow->SkeletonAnimation()) == "cow/eyes_closed";
    }
    EXPECT_TRUE(cowBlinked);

    // Carried: the wiggle turns the whole villager about its feet.
    const Vector2 from = farmer->Center(), to = from + Vector2(0.7f, 2);
    InputInjector::MouseMove(Screen(from));
    runtime.Step();
    InputInjector::MouseDown(0, Screen(from));
    float turned = 0;
    for (int i = 1; i <= 30; ++i) {
        InputInjector::MouseMove(Screen(Vector2::Lerp(from, to, i / 30.0f)));
        runtime.Step();
        turned = std::max(turned, std::abs(RootOf(body).WorldRotation()));
    }
    EXPECT_GT(turned, 3.0f);

    // Let go over the grass: it falls, lands with a squash and puffs dust.
    auto* dust = farmer->GetGameObject()->GetComponent<Farmyard::Content::LandingDust>();
    ASSERT_NE(dust, nullptr);
    InputInjector::MouseUp(0, Screen(to));
    float squashed = 1;
    int puffed = 0;
    for (int i = 0; i < 90; ++i) {
        runtime.Step();
        squashed = std::min(squashed, RootOf(body).d);
        puffed = std::max(puffed, dust->dust->ParticleCount());
    }
    EXPECT_LT(squashed, 0.95f);
    EXPECT_GT(puffed, 0);
    runtime.StepSeconds(1);
    EXPECT_EQ(dust->dust->ParticleCount(), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// Left alone, the villagers wave and look around now and then on a track of their own, and
// the cow grazes and moos, each by itself; on the table the cow sits.
TEST_F(FarmAnimationsTest, TheVillagersAndTheCowMoveNowAndThenByThemselves) {
    ASSERT_TRUE(InFarm());
    std::vector<std::string> farmer, cow;
    const auto record = [](SkeletonAnimation* skeleton, int track, std::vector<std::string>& into) {
        skeleton->GetAnimationState()->Start().Add([track, &into](TrackEntry* entry) {
            if (entry->TrackIndex() == track && !entry->IsEmptyAnimation()) into.push_back(entry->AnimationName());
        });
    };
    record(Find<Draggable2DCharacter>("farmer")->SkeletonAnimation(), 3, farmer);
    record(Find<Draggable2DAnimal>("Cow")->SkeletonAnimation(), 1, cow);
    runtime.StepSeconds(30);
    EXPECT_NE(std::find(farmer.begin(), farmer.end(), "wave"), farmer.end());
    EXPECT_NE(std::find(farmer.begin(), farmer.end(), "look_around"), farmer.end());
    EXPECT_GE(cow.size(), 2u);
    for (const std::string& name : cow) EXPECT_TRUE(name == "graze" || name == "moo") << name;

    // Put on the table, the cow sits in its ride pose.
    auto* daisy = Find<Draggable2DAnimal>("Cow");
    Carry(daisy, {-6.2f, -1});
    const auto* holder = daisy->Draggable()->MyParentHoistelComponent();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->GetGameObject()->GetName(), "Table");
    const TrackEntry* sitting = daisy->SkeletonAnimation()->GetAnimationState()->GetCurrent(1);
    ASSERT_NE(sitting, nullptr);
    EXPECT_EQ(sitting->AnimationName(), "ride");
    EXPECT_TRUE(sitting->GetLoop());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    EXPECT_FALSE(log.Contains("cannot play"));
}

// The farm drawn once it is up and the loading screen has gone, mid-breath, from a fresh start;
// or the same moment with every skeleton put back to its rest pose.
std::vector<Color32> DrawFarm(bool restPose) {
    Runtime runtime;
    LogCapture log;
    Farmyard::Content::RegisterAll();
    Scenes::Load(0);
    EXPECT_TRUE(Farmyard::Testing::StartAndGoToTheFarm(runtime));
    runtime.StepSeconds(2.7); // past the loading screen's fade
    if (restPose) {
        std::vector<SkeletonAnimation*> skeletons;
        for (auto* root : Scenes::GetActive().GetRootGameObjects()) root->GetComponentsInChildren(skeletons, true);
        for (SkeletonAnimation* skeleton : skeletons) {
            skeleton->GetAnimationState()->ClearTracks();
            skeleton->GetSkeleton()->SetToSetupPose();
        }
    }
    runtime.Step();
    FrameDrawer drawer(1280, 720);
    EXPECT_TRUE(drawer.IsValid());
    drawer.Draw();
    std::vector<Color32> pixels;
    drawer.ReadPixels(pixels);
    return pixels;
}

TEST(FarmPicturesTest, MidAnimationTheFarmDiffersFromTheRestPoseAndRepeats) {
    const std::vector<Color32> first = DrawFarm(false);
    const std::vector<Color32> second = DrawFarm(false);
    const std::vector<Color32> rest = DrawFarm(true);
    ASSERT_EQ(first.size(), 1280u * 720u);
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first == rest);
}

} // namespace
