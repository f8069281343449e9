#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/screen.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "engine/skeleton/skeleton_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace Engine;

namespace {

// An arm bone keyed by every kind of curve, a slot whose picture and colour are keyed, and two
// constant poses to mix between.
constexpr const char* kPoseText = R"(
skeleton poser
bone root
bone arm parent=root x=1 rotation=10
slot hand bone=arm attachment=open
skin default
attachment hand open width=1 height=1
attachment hand fist width=1 height=1
animation linear duration=1
rotate arm time=0 angle=0
rotate arm time=1 angle=40
animation stepped duration=1
rotate arm time=0 angle=0 curve=stepped
rotate arm time=1 angle=40
animation eased duration=1
rotate arm time=0 angle=0 curve=bezier c1x=0.5 c1y=0 c2x=0.5 c2y=1
rotate arm time=1 angle=40
animation backwards duration=1
rotate arm time=0 angle=0 curve=bezier c1x=3 c1y=0.2 c2x=-2 c2y=0.8
rotate arm time=1 angle=40
animation low duration=1
rotate arm time=0 angle=20
translate arm time=0 x=0 y=1
slot-attachment hand time=0 name=fist
slot-color hand time=0 color=#FF000080
animation high duration=1
rotate arm time=0 angle=60
mix low high duration=0.4
)";

std::shared_ptr<const SkeletonData> PoseData() {
    std::string error;
    auto data = SkeletonText::Parse(kPoseText, error);
    EXPECT_TRUE(data) << error;
    return data;
}

class SkeletonPoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = PoseData();
        skeleton = std::make_unique<Skeleton>(data);
        state = std::make_unique<AnimationState>(data);
    }

    // Steps the state and poses the skeleton, as a renderer does each frame.
    void Step(float seconds) {
        state->Update(seconds);
        state->Apply(*skeleton);
        skeleton->UpdateWorldTransform();
    }
    float Arm() const { return skeleton->Bones()[1].rotation; }
    Slot& Hand() const { return *skeleton->FindSlot("hand"); }

    LogCapture log;
    std::shared_ptr<const SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
};

TEST_F(SkeletonPoseTest, ABoneTakesItsKeysAndTheCurveBetweenThem) {
    // Rotations add to the setup pose's 10 degrees.
    struct Case {
        const char* animation;
        float time;
        float rotation;
    } cases[] = {
        {"linear", 0, 10},     {"linear", 0.25f, 20},  {"linear", 1, 50},
        {"stepped", 0, 10},    {"stepped", 0.99f, 10}, {"stepped", 1, 50},
        {"eased", 0, 10},      {"eased", 0.5f, 30},    {"eased", 1, 50},
        {"backwards", 0, 10},  {"backwards", 1, 50},
    };
    for (const Case& c : cases) {
        state->ClearTracks();
        state->SetAnimation(0, c.animation, false);
        Step(c.time);
        EXPECT_NEAR(Arm(), c.rotation, 1e-3f) << c.animation << " at " << c.time;
    }
    // An ease starts slow: a quarter of the way in it has gone less than a quarter.
    state->SetAnimation(0, "eased", false);
    Step(0.25f);
    EXPECT_LT(Arm(), 19.0f);
    EXPECT_GT(Arm(), 10.0f);

    // Control points that would turn time back are clamped: the value is a function of time.
    state->SetAnimation(0, "backwards", false);
    Step(0);
    float last = Arm();
    for (int i = 0; i < 20; ++i) {
        Step(0.05f);
        ASSERT_TRUE(std::isfinite(Arm()));
        EXPECT_GE(Arm(), last - 1e-3f) << "at step " << i;
        last = Arm();
    }
}

TEST_F(SkeletonPoseTest, ALoopWrapsAndAOneShotHoldsItsLastKey) {
    state->SetAnimation(0, "linear", true);
    Step(1.25f);
    EXPECT_NEAR(Arm(), 20, 1e-3f);
    state->SetAnimation(0, "linear", false);
    Step(3);
    EXPECT_NEAR(Arm(), 50, 1e-3f);
}

TEST_F(SkeletonPoseTest, AMixGoesFromTheOldPoseToTheNewOverItsDuration) {
    state->SetAnimation(0, "low", true);
    Step(0.1f);
    TrackEntry* high = state->SetAnimation(0, "high", true); // mixes in over the data's 0.4 s
    EXPECT_FLOAT_EQ(high->MixDuration(), 0.4f);
    struct Case {
        float step;
        float rotation;
    } cases[] = {{0, 30}, {0.2f, 50}, {0.2f, 70}, {0.2f, 70}};
    for (const Case& c : cases) {
        Step(c.step);
        EXPECT_NEAR(Arm(), c.rotation, 1e-3f) << "mix time " << high->MixTime();
    }
    // What only the old pose keyed goes back to the setup pose with it.
    EXPECT_EQ(high->MixingFrom(), nullptr);
    EXPECT_NEAR(skeleton->Bones()[1].y, 0, 1e-5f);
    EXPECT_EQ(Hand().AttachmentName(), "open");
    EXPECT_EQ(Hand().GetColor(), Color::White());
}

TEST_F(SkeletonPoseTest, AnEmptyEntryMixesBackToTheSetupPose) {
    state->SetAnimation(0, "low", true);
    Step(0.1f);
    EXPECT_NEAR(Arm(), 30, 1e-3f);
    EXPECT_EQ(Hand().AttachmentName(), "fist");
    EXPECT_NEAR(Hand().GetColor().a, 128 / 255.0f, 1e-3f);
    state->SetEmptyAnimation(0, 0.5f);
    Step(0.25f);
    EXPECT_NEAR(Arm(), 20, 1e-3f);
    EXPECT_NEAR(skeleton->Bones()[1].y, 0.5f, 1e-4f);
    EXPECT_EQ(Hand().AttachmentName(), "open"); // pictures switch half way
    Step(0.3f);
    EXPECT_EQ(state->GetCurrent(0), nullptr);
    EXPECT_NEAR(Arm(), 10, 1e-4f);
    EXPECT_EQ(Hand().GetColor(), Color::White());
}

TEST_F(SkeletonPoseTest, AQueuedEntryStartsAfterItsDelay) {
    state->SetAnimation(0, "low", true);
    state->AddAnimation(0, "high", false, 0.5f);
    Step(0.4f);
    EXPECT_NEAR(Arm(), 30, 1e-3f);
    Step(0.2f);
    EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "high");
    EXPECT_NEAR(Arm(), 40, 1e-3f); // 0.1 s into its 0.4 s mix
    Step(0.3f);
    EXPECT_NEAR(Arm(), 70, 1e-3f);
}

TEST_F(SkeletonPoseTest, HigherTracksLayOverLowerOnesByTheirAlpha) {
    state->SetAnimation(0, "low", true);
    TrackEntry* high = state->SetAnimation(1, "high", true);
    Step(0.1f);
    EXPECT_NEAR(Arm(), 70, 1e-3f);
    EXPECT_NEAR(skeleton->Bones()[1].y, 1, 1e-5f); // only the lower track keys it
    high->SetAlpha(0.25f);
    Step(0.1f);
    EXPECT_NEAR(Arm(), 40, 1e-3f);
    state->ClearTrack(1);
    Step(0.1f);
    EXPECT_NEAR(Arm(), 30, 1e-3f);
}

TEST_F(SkeletonPoseTest, APoseThatStaysPutDoesNotCountAsAChange) {
    state->SetAnimation(0, "low", true);
    Step(0.1f);
    const auto version = skeleton->Version();
    Step(0.1f);
    EXPECT_EQ(skeleton->Version(), version);
    const Bone& arm = skeleton->Bones()[1];
    EXPECT_NEAR(arm.worldX, 1, 1e-5f); // the root does not move
    EXPECT_NEAR(arm.worldY, 1, 1e-5f);
    EXPECT_NEAR(arm.WorldRotation(), 30, 1e-3f);
}

// A loop shorter than the float clock can step through (1e-45 s in a fuzzed text) went round
// forever within one update, queueing notices until memory ran out.
TEST(AnimationLoopTest, ALoopTooShortToStepThroughEndsEachUpdate) {
    std::string error;
    const auto data = SkeletonText::Parse("skeleton s\nanimation blip duration=1e-45\nevent e time=0\n", error);
    ASSERT_TRUE(data) << error;
    AnimationState state(data);
    int completes = 0;
    state.Complete().Add([&](TrackEntry*) { ++completes; });
    state.SetAnimation(0, "blip", true);
    for (float step : {0.0f, 0.1f, 0.1f}) {
        const int before = completes;
        state.Update(step);
        EXPECT_LE(completes - before, 1000);
    }
    EXPECT_GT(completes, 0);
    EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "blip");
}

// ---- Skin bones and constraints ----

constexpr const char* kRigText = R"(
skeleton rig
bone root
bone upper parent=root rotation=0 length=1
bone lower parent=upper x=1 length=1
bone goal parent=root x=1 y=1
bone pointer parent=root x=-1
bone feather parent=root y=2 skin=true
bone follower parent=root x=5
slot feather bone=feather
ik reach upper lower target=goal bend=positive order=1
ik look pointer target=goal skin=true order=0
transform copy follower target=goal rotate=0 translate=1 scale=0 x=0.5 order=2 skin=true
skin plain
skin fancy
skin-bone feather
skin-constraint look
skin-constraint copy
attachment feather plume width=1 height=1
)";

class SkeletonRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        data = SkeletonText::Parse(kRigText, error);
        ASSERT_TRUE(data) << error;
        skeleton = std::make_unique<Skeleton>(data);
    }
    const Bone& B(const char* name) const { return *skeleton->FindBone(name); }

    LogCapture log;
    std::shared_ptr<const SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
};

TEST_F(SkeletonRigTest, TwoBonesBendToReachTheTarget) {
    skeleton->UpdateWorldTransform();
    const Bone& lower = B("lower");
    const Vector2 tip = lower.LocalToWorld({1, 0});
    EXPECT_NEAR(tip.x, 1, 1e-4f);
    EXPECT_NEAR(tip.y, 1, 1e-4f);
    // Bending the positive way puts the elbow below the straight line to the goal.
    EXPECT_NEAR(lower.worldX, 1, 1e-4f);
    EXPECT_NEAR(lower.worldY, 0, 1e-4f);
}

TEST_F(SkeletonRigTest, ASkinCarriesItsBonesAndConstraintsAlsoWhenComposed) {
    skeleton->UpdateWorldTransform();
    EXPECT_FALSE(B("feather").active);
    EXPECT_FALSE(skeleton->IsConstraintActive(data->FindConstraintIndex("look")));
    EXPECT_NEAR(B("pointer").WorldRotation(), 0, 1e-4f);
    EXPECT_NEAR(B("follower").worldX, 5, 1e-4f);

    // Only attachments named "none" are asked for: the bones and constraints come anyway.
    Skin composed("character-base");
    composed.AddSkin(*data->FindSkin("plain"));
    const std::string names[] = {"none"};
    composed.AddAttachments(*data->FindSkin("fancy"), names);
    EXPECT_EQ(composed.AttachmentCount(), 0);
    skeleton->SetSkin(composed);
    EXPECT_TRUE(B("feather").active);
    // The look points the pointer from (-1, 0) at the goal (1, 1); the copy puts the follower
    // at the goal, 0.5 along its x.
    EXPECT_NEAR(B("pointer").WorldRotation(), std::atan2(1.0f, 2.0f) * 57.29578f, 1e-3f);
    EXPECT_NEAR(B("follower").worldX, 1.5f, 1e-4f);
    EXPECT_NEAR(B("follower").worldY, 1, 1e-4f);

    skeleton->SetSkin(*data->FindSkin("plain"));
    EXPECT_FALSE(B("feather").active);
    EXPECT_NEAR(B("follower").worldX, 5, 1e-4f);
}

// ---- Renderers ----

constexpr const char* kWaverText = R"(
skeleton waver
bone root
bone arm parent=root
slot arm bone=arm attachment=arm
skin default
attachment arm arm width=1 height=1
animation slide duration=1
translate arm time=0 x=0 y=0
translate arm time=1 x=4 y=0
)";

class SkeletonAnimationPoseTest : public ::testing::Test {
protected:
    SkeletonAnimation* MakeWaver(Vector3 at) {
        auto* asset = Assets::Find<SkeletonDataAsset>("waver");
        if (!asset) {
            asset = Assets::Create<SkeletonDataAsset>("waver");
            asset->SetText(kWaverText);
        }
        BuildScope scope;
        auto* object = GameObject::Create("waver");
        object->GetTransform()->SetPosition(at);
        auto* waver = object->AddComponent<SkeletonAnimation>();
        waver->SetSkeletonDataAsset(asset);
        waver->animationName = "slide";
        waver->loop = true;
        return waver;
    }
    static float LeftEdge(const SkeletonAnimation& waver) { return waver.GetMesh()->Vertices()[0].x; }

    LogCapture log;
    Runtime runtime;
};

TEST_F(SkeletonAnimationPoseTest, OnlySkeletonsACameraSeesArePosedEachFrame) {
    Screen::SetResolution(200, 100); // ten pixels per unit: 20 x 10 units about the camera
    auto* eye = GameObject::Create("Eye");
    eye->GetTransform()->SetPosition({0, 0, -10});
    eye->AddComponent<Camera>();
    SkeletonAnimation* seen = MakeWaver({0, 0, 0});
    SkeletonAnimation* away = MakeWaver({100, 0, 0});
    SkeletonAnimation* off = MakeWaver({0, 0, 0});
    runtime.StepFrames(2); // posed once, then seen (or not) at the draw
    off->GetGameObject()->SetActive(false);
    const float awayBefore = LeftEdge(*away), offBefore = LeftEdge(*off);
    runtime.StepSeconds(0.5);
    EXPECT_NEAR(LeftEdge(*seen), -0.5f + 4 * (0.5f + 2 / 60.0f), 1e-3f);
    EXPECT_EQ(LeftEdge(*away), awayBefore);
    EXPECT_EQ(LeftEdge(*off), offBefore);
    // Its animation still plays: brought into view, it is posed where the animation is now.
    away->GetTransform()->SetPosition({0, 0, 0});
    runtime.StepFrames(2);
    EXPECT_NEAR(LeftEdge(*away), LeftEdge(*seen), 1e-4f);
}

} // namespace
