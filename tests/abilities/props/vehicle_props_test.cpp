// The toy and vehicle props over whole frames: a brush's trigger moved over a vehicle's dirt
// spot, the toy car's tap and drive, the wobble and the turn-over, the harvester's header.

#include "abilities/props/ping_pong_rotation.h"
#include "abilities/props/rotate_on_trigger.h"
#include "abilities/props/toy_car_ability.h"
#include "abilities/props/vehicle_cleaning.h"
#include "abilities/props/vehicle_dirt_spot.h"
#include "actors/vehicles/harvester_header_animator.h"
#include "actors/vehicles/vehicle.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/rotate_around_axis.h"
#include "flow/sound/sound_manager.h"
#include "flow/sound/sound_set.h"
#include "tests/actors/drag/hoistel_test_world.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Veltra::Abilities::VehicleCleaning;
using Veltra::Abilities::VehicleDirtSpot;

// A kinematic vehicle at x 0 with one dirt spot (a trigger 1 unit wide) under it, and a brush
// whose trigger the test moves; the spot loops a scrubbing sound.
struct DirtSpotWorld {
    DirtSpotWorld() {
        BuildScope build;
        GameObject* vehicle = GameObject::Create("Vehicle");
        vehicle->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        vehicle->AddComponent<BoxCollider2D>()->SetSize({3, 2});
        GameObject* spotObject = GameObject::Create("Mud", vehicle->GetTransform());
        auto* box = spotObject->AddComponent<BoxCollider2D>();
        box->SetSize({1, 1});
        box->SetIsTrigger(true);
        mud = spotObject->AddComponent<SpriteRenderer>();
        mud->SetColor({0.4f, 0.25f, 0.1f, 1});
        spot = spotObject->AddComponent<VehicleDirtSpot>();
        spot->sprites = {mud};
        auto* scrubbing = Assets::Create<SoundSet>("scrubbing");
        scrubbing->clips.emplace_back(AudioClip::Create("scrub", std::vector<float>(100, 0.2f), 1, 100));
        spot->cleaningSound = scrubbing;
        spot->cleanRequestTime = 5;
        spot->onFullyCleaned.Add([this] { ++fullyCleaned; });

        GameObject* brushObject = GameObject::Create("Brush");
        brushObject->GetTransform()->SetPosition({6, 0, 0});
        brushObject->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* bristles = brushObject->AddComponent<BoxCollider2D>();
        bristles->SetSize({0.6f, 0.6f});
        bristles->SetIsTrigger(true);
        brush = brushObject->AddComponent<VehicleCleaning>();
        brush->onCleaning.Add([this] { ++scrubbedFrames; });
    }

    void MoveBrush(float x) {
        if (brush) brush->GetTransform()->SetPosition({x, 0, 0});
        runtime.Step();
    }
    // Back and forth over the spot, 0.02 units a frame.
    void Scrub(int frames) {
        for (int i = 0; i < frames; ++i) MoveBrush(i % 2 ? 0.01f : -0.01f);
    }
    float Volume() const {
        const AudioSource* source = spot->CleaningAudioSource().Source();
        return source ? source->Volume() : -1;
    }

    Runtime runtime;
    LogCapture log;
    SpriteRenderer* mud = nullptr;
    VehicleDirtSpot* spot = nullptr;
    // A destroyed brush reads as none: the scrub then only steps the frames.
    Weak<VehicleCleaning> brush;
    int fullyCleaned = 0;
    int scrubbedFrames = 0;
};

class DirtSpotTest : public ::testing::Test, public DirtSpotWorld {};

// At 0.8 and 0.3 a second, one second of scrubbing cleans it (clamped at 1) and silences the
// loop; the brush taken off returns the loop. Clean, it soils by 0.3 each minute until it is
// past fully dirty, and then the request countdown starts again.
TEST_F(DirtSpotTest, ScrubbedCleanThenSoiledAgainOverTime) {
    spot->currentCleanProgress = 0.8f;
    runtime.StepFrames(2);
    MoveBrush(0);
    Scrub(62);
    EXPECT_FLOAT_EQ(spot->currentCleanProgress, 1);
    EXPECT_EQ(fullyCleaned, 1);
    EXPECT_FLOAT_EQ(mud->GetColor().a, 0);
    EXPECT_FLOAT_EQ(Volume(), 0) << "clean: the brush goes on silently";
    EXPECT_TRUE(spot->BeingCleaned());
    EXPECT_EQ(SoundManager::ActiveSourceCount(), 1);

    MoveBrush(6);
    runtime.StepFrames(2);
    EXPECT_FALSE(spot->BeingCleaned());
    EXPECT_EQ(SoundManager::ActiveSourceCount(), 0);

    spot->remainingRequestTime = 0;
    for (const float expected : {0.7f, 0.4f, 0.1f, -0.2f}) {
        runtime.StepSeconds(60);
        EXPECT_NEAR(spot->currentCleanProgress, expected, 1e-4f);
        EXPECT_NEAR(mud->GetColor().a, 1 - expected, 1e-4f);
    }
    EXPECT_FALSE(spot->DirtyRoutine().IsRunning());
    EXPECT_FLOAT_EQ(spot->remainingRequestTime, 5);
    runtime.StepSeconds(60);
    EXPECT_NEAR(spot->currentCleanProgress, -0.2f, 1e-4f) << "fully dirty: no more soiling";
    EXPECT_EQ(fullyCleaned, 1);
}

// Held still over the spot the brush silences it and scrubs nothing; moved, it scrubs in every
// frame it moves and the loop plays at half volume.
TEST_F(DirtSpotTest, AStillBrushIsSilentAndMakesNoProgress) {
    runtime.StepFrames(2);
    MoveBrush(0);
    const float before = spot->currentCleanProgress;
    scrubbedFrames = 0;
    Scrub(10);
    EXPECT_EQ(scrubbedFrames, 10);
    EXPECT_FLOAT_EQ(Volume(), 0.5f);
    const float scrubbed = spot->currentCleanProgress;
    EXPECT_NEAR(scrubbed - before, 10 * 0.3f / 60, 1e-4f);

    runtime.StepFrames(30);
    EXPECT_FLOAT_EQ(spot->currentCleanProgress, scrubbed);
    EXPECT_FLOAT_EQ(Volume(), 0);
    EXPECT_EQ(scrubbedFrames, 10);
}

// A spot put away, destroyed, or left by a destroyed brush in the middle of scrubbing hands
// its looping source back, and a brush still moving over a disabled spot takes no new one:
// none stays out of the pool.
TEST(DirtSpotInterruptionTest, AnInterruptedScrubReturnsTheLoopingSound) {
    enum class Interruption { SpotDisabled, SpotDeactivated, SpotDestroyed, BrushDestroyed };
    for (const Interruption interruption : {Interruption::SpotDisabled, Interruption::SpotDeactivated,
                                            Interruption::SpotDestroyed, Interruption::BrushDestroyed}) {
        SCOPED_TRACE(static_cast<int>(interruption));
        DirtSpotWorld world;
        world.runtime.StepFrames(2);
        world.MoveBrush(0);
        world.Scrub(4);
        ASSERT_TRUE(world.spot->BeingCleaned());
        ASSERT_EQ(SoundManager::ActiveSourceCount(), 1);
        const SoundHandle loop = world.spot->CleaningAudioSource();
        switch (interruption) {
        case Interruption::SpotDisabled: world.spot->SetEnabled(false); break;
        case Interruption::SpotDeactivated: world.spot->GetGameObject()->SetActive(false); break;
        case Interruption::SpotDestroyed: Object::Destroy(world.spot->GetGameObject()); break;
        case Interruption::BrushDestroyed: Object::Destroy(world.brush->GetGameObject()); break;
        }
        world.Scrub(2);
        EXPECT_FALSE(loop);
        EXPECT_EQ(SoundManager::ActiveSourceCount(), 0);
    }
}


// A toy car whose body starts at local x 1 under a drag component with a 0.25 s debounce.
class ToyCarTest : public ::testing::Test {
protected:
    ToyCarTest() {
        BuildScope build;
        GameObject* toy = GameObject::Create("ToyCar");
        draggable = toy->AddComponent<Farmyard::Testing::Hoistel>();
        auto* config = Farmyard::Testing::HoistelConfig::Create(static_cast<const Farmyard::Testing::HoistelConfig*>(nullptr));
        config->SetDebounceTime(0.25f);
        draggable->_config = config;
        body = GameObject::Create("Body", toy->GetTransform())->GetTransform();
        body->SetLocalPosition({1, 0.2f, 0});
        car = toy->AddComponent<Veltra::Abilities::ToyCarAbility>();
        car->transformToMove = body;
        car->hoistel = draggable;
    }

    void Touch(double seconds) {
        draggable->StartTouch();
        runtime.StepSeconds(seconds);
        draggable->EndTouch();
    }

    Runtime runtime;
    LogCapture log;
    Farmyard::Testing::Hoistel* draggable = nullptr;
    Transform* body = nullptr;
    Veltra::Abilities::ToyCarAbility* car = nullptr;
};

// Released within the debounce time the touch drives the car out to local x 3 and back to 1,
// a second each way; a touch held longer does not, nor does a tap during the drive.
TEST_F(ToyCarTest, ATapDrivesOutToTheTravelDistanceAndBack) {
    Touch(0.3);
    runtime.Step();
    EXPECT_FALSE(car->IsAnimating()) << "held too long for a tap";

    Touch(0.2);
    EXPECT_TRUE(car->IsAnimating());
    runtime.StepSeconds(0.5);
    Touch(0.05);
    runtime.StepSeconds(0.4);
    EXPECT_NEAR(body->LocalPosition().x, 3, 0.02f);
    runtime.StepSeconds(1.15);
    EXPECT_NEAR(body->LocalPosition().x, 1, 1e-4f);
    EXPECT_FLOAT_EQ(body->LocalPosition().y, 0.2f);
    EXPECT_FALSE(car->IsAnimating()) << "the tap during the drive started no second one";
    runtime.StepSeconds(1);
    EXPECT_NEAR(body->LocalPosition().x, 1, 1e-4f);
}

TEST(ToyCarWithoutDragTest, SaysWhatIsMissing) {
    Runtime runtime;
    LogCapture log;
    GameObject::Create("LonelyCar")->AddComponent<Veltra::Abilities::ToyCarAbility>();
    EXPECT_TRUE(log.Contains("[ToyCarAbility] LonelyCar has no Hoistel assigned!", LogLevel::Error));
}

// With the defaults the wobble reaches +1 degree after 0.3 s and -1 again after 0.6 s; stopped,
// the object has its starting rotation back exactly.
TEST(PingPongRotationTest, SwingsBetweenItsAnglesAndStopsWhereItStarted) {
    Runtime runtime;
    GameObject* sign = GameObject::Create("Sign");
    const Quaternion start = Quaternion::Euler(0, 0, 5);
    sign->GetTransform()->SetRotation(start);
    auto* wobble = sign->AddComponent<Veltra::Abilities::PingPongRotation>();
    runtime.Step();
    wobble->StartRotation();
    runtime.StepSeconds(0.3, 0.05);
    EXPECT_NEAR(sign->GetTransform()->EulerAngles().z, 1, 1e-3f);
    runtime.StepSeconds(0.3, 0.05);
    EXPECT_NEAR(sign->GetTransform()->EulerAngles().z, 359, 1e-3f);
    wobble->ToggleRotation();
    EXPECT_FALSE(wobble->IsRotating());
    EXPECT_EQ(sign->GetTransform()->Rotation(), start);
}

// 180 degrees in 1.5 s: half-way the object is half as wide and its sprite flipped once; at the
// end it is whole again, turned over.
TEST(RotateOnTriggerTest, TurnsOverNarrowingAndFlippingHalfWay) {
    Runtime runtime;
    GameObject* crate = GameObject::Create("Crate");
    auto* sprite = crate->AddComponent<SpriteRenderer>();
    auto* turn = crate->AddComponent<Veltra::Abilities::RotateOnTrigger>();
    turn->spriteRenderer = sprite;
    runtime.Step();
    turn->TriggerRotation();
    runtime.StepSeconds(0.75, 0.25);
    EXPECT_NEAR(crate->GetTransform()->LocalScale().x, 0.5f, 1e-4f);
    EXPECT_TRUE(sprite->FlipY());
    turn->TriggerRotation(); // ignored while turning
    runtime.StepSeconds(0.75, 0.25);
    EXPECT_FALSE(turn->IsRotating());
    EXPECT_FLOAT_EQ(crate->GetTransform()->LocalScale().x, 1);
    EXPECT_NEAR(crate->GetTransform()->EulerAngles().z, 180, 1e-3f);
    EXPECT_TRUE(sprite->FlipY()) << "flipped once";
}

} // namespace
