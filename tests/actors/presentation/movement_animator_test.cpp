#include "actors/presentation/sprite_swapping_movement_animator.h"
#include "actors/presentation/track_tread_movement_animator.h"
#include "actors/presentation/wheel_rotation_movement_animator.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/math/rect.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/rotate_around_axis.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

constexpr double kFrame = 0.25;

// Reports a wheel speed to its animator every frame, as a vehicle managing its wheels does.
class SpeedReport : public Component {
public:
    MovementAnimator* animator = nullptr;
    float speed = 0;

protected:
    void OnUpdate() override { animator->UpdateFromCurrentSpeed(speed); }
};

class MovementAnimatorTest : public ::testing::Test {
protected:
    template <typename T> T* Part(std::vector<Weak<Sprite>>* frames, int frameCount) {
        BuildScope build;
        GameObject* object = GameObject::Create("Part");
        renderer = object->AddComponent<SpriteRenderer>();
        for (int i = 0; i < frameCount; ++i) frames->emplace_back(Sprite::Create(nullptr, Rect(0, 0, 10, 10)));
        T* animator = object->AddComponent<T>();
        report = object->AddComponent<SpeedReport>();
        report->animator = animator;
        return animator;
    }

    Runtime runtime;
    LogCapture log;
    SpriteRenderer* renderer = nullptr;
    SpeedReport* report = nullptr;
};

// Each 0.5 of speed times seconds shows the next sprite, forward whichever way the vehicle
// drives; with nothing to swap between, or no step, it stays.
TEST_F(MovementAnimatorTest, SpriteSwappingStepsForwardByDistance) {
    struct Case {
        const char* what;
        float speed;
        float speedPerFrame;
        int sprites;
        int expectedIndex; // after 8 frames of 0.25 s
    };
    const Case cases[] = {
        {"forward", 2, 0.5f, 3, 8 % 3},
        {"backwards", -2, 0.5f, 3, 8 % 3},
        {"slow", 1, 0.5f, 3, 4 % 3},
        {"one sprite", 2, 0.5f, 1, 0},
        {"no step", 2, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Weak<Sprite>> sprites;
        auto* animator = Part<SpriteSwappingMovementAnimator>(&sprites, c.sprites);
        animator->Sprites = sprites;
        animator->SpeedPerFrame = c.speedPerFrame;
        report->speed = c.speed;
        runtime.StepFrames(8, kFrame);
        EXPECT_EQ(animator->currentSpriteIndex(), c.expectedIndex);
        if (c.expectedIndex != 0) {
            EXPECT_EQ(renderer->GetSprite(), sprites[static_cast<std::size_t>(c.expectedIndex)].Get());
        }
    }
}

// Treads cycle at their own rate while the vehicle moves and stop 0.1 s after the last report
// of a moving vehicle.
TEST_F(MovementAnimatorTest, TrackTreadsRunOnBrieflyAfterTheVehicleStops) {
    std::vector<Weak<Sprite>> frames;
    auto* treads = Part<TrackTreadMovementAnimator>(&frames, 4);
    treads->TreadFrames = frames;
    treads->AnimationSpeed = 0.05f;
    report->speed = -3;
    const double frame = 1.0 / 64;
    int changes = 0;
    for (int i = 0, last = treads->frameIndex(); i < 32; ++i, last = treads->frameIndex()) {
        runtime.Step(frame);
        changes += treads->frameIndex() != last;
    }
    EXPECT_GE(changes, 6); // about one frame per 0.05 s, not faster for a faster vehicle

    report->speed = 0;
    runtime.StepSeconds(0.1 + 2 * frame, frame);
    const int stopped = treads->frameIndex();
    runtime.StepSeconds(1, frame);
    EXPECT_EQ(treads->frameIndex(), stopped);
}

// A wheel spins at the wheel speed in degrees per second, with its sign, and stops at 0.
TEST_F(MovementAnimatorTest, WheelsSpinAtTheWheelSpeedAndStop) {
    GameObject* wheel = nullptr;
    RotateAroundAxis* rotator = nullptr;
    WheelRotationMovementAnimator* animator = nullptr;
    {
        BuildScope build;
        wheel = GameObject::Create("Wheel");
        rotator = wheel->AddComponent<RotateAroundAxis>();
        animator = wheel->AddComponent<WheelRotationMovementAnimator>();
        animator->RotatingObject = rotator;
    }
    animator->UpdateFromCurrentSpeed(-90);
    EXPECT_EQ(rotator->speed, RotateAroundAxis::RotationSpeed::Slow);
    EXPECT_FLOAT_EQ(rotator->slowRotationRate, -90);
    runtime.StepFrames(2, kFrame);
    EXPECT_NEAR(wheel->GetTransform()->LocalRotation().EulerAngles().z, 315, 0.01);

    animator->UpdateFromCurrentSpeed(0);
    EXPECT_EQ(rotator->speed, RotateAroundAxis::RotationSpeed::Stopped);
    runtime.StepFrames(2, kFrame);
    EXPECT_NEAR(wheel->GetTransform()->LocalRotation().EulerAngles().z, 315, 0.01);

    // Not a speed at all: the wheel keeps the rate it had.
    animator->UpdateFromCurrentSpeed(120);
    animator->UpdateFromCurrentSpeed(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(rotator->slowRotationRate, 120);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

} // namespace
