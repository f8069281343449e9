/*
 * Drives the helper through its whole cycle: a burst instance is made from a template, placed,
 * played after a delay and then destroyed or kept. Either SetPosition or DelayThenPlayParticles
 * makes the instance when there is none, and later calls share it. The tests step the runtime past
 * each deadline and look at the instance through weak references, which turn empty once it is
 * destroyed.
 */
#include "ui/effects/inventory_particle_sys_helper.h"

#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Veltra::UI::InventoryParticleSysHelper;

// A burst template that would play on its own as soon as it is made: one second a cycle.
class InventoryParticleSysHelperTest : public ::testing::Test {
protected:
    // The helper stands at (5, 5, 0), a place no test asks for, so an instance that took its
    // position from the helper would be noticed. The burst emits ten particles at time 0 and has
    // no steady rate, so a particle count above 0 means it really started.
    InventoryParticleSysHelperTest() {
        GameObject* object = GameObject::Create("Helper");
        object->GetTransform()->SetPosition({5, 5, 0});
        helper = object->AddComponent<InventoryParticleSysHelper>();
        helper->particleSysTemplate = ObjectTemplate::Create("Burst", [](GameObject& root) {
            auto* burst = root.AddComponent<ParticleSystem>();
            burst->Main().duration = 1;
            burst->Main().loop = false;
            burst->Main().startLifetime = 0.5f;
            burst->Emission().rateOverTime = 0;
            burst->Emission().bursts = {{0, 10}};
        });
    }

    // Null before the first instance is made and again after it is destroyed.
    ParticleSystem* Instance() const { return helper->particleSystemInstance.Get(); }

    Runtime runtime;
    LogCapture log;
    Weak<InventoryParticleSysHelper> helper;
};

TEST_F(InventoryParticleSysHelperTest, TheInstanceIsMadeStoppedWhereItIsPutAndNotUnderTheHelper) {
    helper->SetPosition({2, -3, 0});
    ParticleSystem* burst = Instance();
    ASSERT_NE(burst, nullptr);
    runtime.Step();
    EXPECT_TRUE(burst->IsStopped()) << "a template that plays on awake shows nothing until played";
    EXPECT_EQ(burst->ParticleCount(), 0);
    EXPECT_EQ(burst->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(burst->GetTransform()->Position(), Vector3(2, -3, 0));
}

// With no length of its own the burst lasts its authored second: destroyed in the frame it
// starts, it would never be seen.
TEST_F(InventoryParticleSysHelperTest, APlayOfNoLengthLastsTheSystemsOwnDurationBeforeTheInstanceGoes) {
    helper->SetPosition({1, 1, 0});
    // Held weakly and apart from the helper, so the test sees the destruction itself and not
    // merely a cleared field.
    Weak<ParticleSystem> burst = Instance();
    helper->DelayThenPlayParticles(0, 0);
    runtime.StepFrames(2);
    ASSERT_TRUE(burst) << "still there the frame after it started";
    EXPECT_TRUE(burst->IsPlaying());
    EXPECT_GT(burst->ParticleCount(), 0);
    EXPECT_FLOAT_EQ(burst->Main().duration, 1) << "its own duration is kept";
    // Around 0.73 s after the start, still within the one-second duration; the next step goes to
    // about 1.23 s, beyond it.
    runtime.StepSeconds(0.7);
    EXPECT_TRUE(burst);
    runtime.StepSeconds(0.5);
    EXPECT_FALSE(burst);
    EXPECT_EQ(Instance(), nullptr);
}

TEST_F(InventoryParticleSysHelperTest, AfterAPlayDestroyedTheInstanceTheNextIsMadeAndPlayedWhereItIsPut) {
    // No position was set, so this call makes the instance itself. The delay of 0.5 s and the
    // length of 2 s end at 2.5 s; the last check comes at 2.7 s.
    helper->DelayThenPlayParticles(0.5f, 2);
    Weak<ParticleSystem> first = Instance();
    ASSERT_TRUE(first);
    runtime.StepSeconds(0.4);
    EXPECT_TRUE(first->IsStopped()) << "waits its delay";
    runtime.StepSeconds(0.2);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_FLOAT_EQ(first->Main().duration, 2) << "the play length becomes the cycle";
    runtime.StepSeconds(2.1);
    EXPECT_FALSE(first);

    helper->SetPosition({-4, 2, 0});
    helper->DelayThenPlayParticles(0, 1);
    runtime.Step();
    ParticleSystem* second = Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_EQ(second->GetTransform()->Position(), Vector3(-4, 2, 0));
}

TEST_F(InventoryParticleSysHelperTest, StopStopsOnlyThePlayStartedLastAndKeepsTheInstance) {
    helper->destroyAfterPlaying = false;
    helper->DelayThenPlayParticles(0.2f, 1);
    // Becomes the play that StopPlayingParticles refers to. Cancelling it leaves the earlier one,
    // due at 0.2 s, to start on the same instance.
    helper->DelayThenPlayParticles(0.5f, 1);
    helper->StopPlayingParticles();
    runtime.StepSeconds(0.3);
    ASSERT_NE(Instance(), nullptr);
    EXPECT_TRUE(Instance()->IsPlaying()) << "the first play still runs, on the one shared instance";
    helper->StopPlayingParticles();
    EXPECT_FALSE(Instance()->IsEmitting());
    runtime.StepSeconds(1.5);
    EXPECT_NE(Instance(), nullptr) << "kept without destroyAfterPlaying";
}

TEST_F(InventoryParticleSysHelperTest, WithoutATemplateNothingIsMadeOrPlayed) {
    // Cleared before the first call that would make an instance; a missing template is accepted
    // quietly, with no error logged.
    helper->particleSysTemplate = nullptr;
    helper->SetPosition({1, 1, 0});
    helper->DelayThenPlayParticles(0, 0);
    runtime.StepFrames(3);
    EXPECT_EQ(Instance(), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace
